// Run-length packing in one pass without look-back.  A pair of equal bytes
// opens a repeat run only at the start of a run; inside a literal run only
// three equal bytes end it.
#include "gfx/rle.h"
#include <algorithm>
#include <cstring>

namespace {
constexpr size_t MAX_RUN = 127;

size_t repeat_length(const uint8_t* input, size_t n, size_t p) {
  size_t count = 1;
  while (count < MAX_RUN && p + count < n && input[p + count] == input[p]) ++count;
  return count;
}

size_t literal_length(const uint8_t* input, size_t n, size_t p) {
  size_t q = p + 1;
  while (q - p < MAX_RUN && q < n &&
         !(q + 2 < n && input[q] == input[q + 1] && input[q] == input[q + 2])) {
    ++q;
  }
  return q - p;
}
}  // namespace

size_t rle_pack(const uint8_t* input, size_t n, uint8_t* output) {
  size_t out = 0;
  size_t p = 0;
  while (p < n) {
    if (p + 1 < n && input[p] == input[p + 1]) {
      size_t count = repeat_length(input, n, p);
      // Output that reaches n bytes can only grow: give up at once.
      if (out + 2 >= n) return 0;
      output[out++] = static_cast<uint8_t>(128 + count);
      output[out++] = input[p];
      p += count;
    } else {
      size_t count = literal_length(input, n, p);
      if (out + 1 + count >= n) return 0;
      output[out++] = static_cast<uint8_t>(count);
      std::memcpy(output + out, input + p, count);
      out += count;
      p += count;
    }
  }
  return out < n ? out : 0;
}

size_t rle_unpack(const uint8_t* input, size_t n, uint8_t* output, size_t capacity) {
  size_t in = 0;
  size_t out = 0;
  while (in < n && out < capacity) {
    uint8_t control = input[in++];
    if (control >= 128) {
      if (in >= n) break;
      uint8_t value = input[in++];
      size_t count = std::min<size_t>(control - 128u, capacity - out);
      std::memset(output + out, value, count);
      out += count;
    } else {
      size_t count = std::min({static_cast<size_t>(control), n - in, capacity - out});
      std::memcpy(output + out, input + in, count);
      in += control;
      out += count;
    }
  }
  return out;
}
