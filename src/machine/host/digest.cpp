// The digest, a word at a time so that five pictures take well under a
// millisecond.
#include "machine/host/digest.h"
#include <cstring>

uint64_t digest(uint64_t h, const void* data, size_t n) {
  constexpr uint64_t PRIME = 0x100000001B3ull;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * PRIME;
  }
  for (; n > 0; --n, ++p) h = (h ^ *p) * PRIME;
  return h;
}
