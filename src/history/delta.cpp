// Finding the changed rectangle and storing its XOR.  The XOR of a stroke is
// zero almost everywhere in its rectangle, which the run-length coder packs
// to a few bytes a row; a change that does not pack is kept as it is.
#include "history/delta.h"
#include <algorithm>
#include <cstring>
#include "gfx/rle.h"

namespace {
bool rows_equal(const uint8_t* a, const uint8_t* b, int y, int row_length) {
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(row_length);
  return std::memcmp(a + at, b + at, static_cast<size_t>(row_length)) == 0;
}

size_t rect_row(const DeltaRect& r, int row) {
  return static_cast<size_t>(r.y + row) * static_cast<size_t>(r.row_length) + static_cast<size_t>(r.x);
}

constexpr int WORD = 8;

bool words_equal(const uint8_t* p, const uint8_t* q) {
  uint64_t a, b;
  std::memcpy(&a, p, WORD);
  std::memcpy(&b, q, WORD);
  return a == b;
}

// The first x < end where p and q differ, else end; a word at a time.
int first_difference(const uint8_t* p, const uint8_t* q, int end) {
  int x = 0;
  while (x + WORD <= end && words_equal(p + x, q + x)) x += WORD;
  while (x < end && p[x] == q[x]) ++x;
  return x;
}

// The last x in [begin, end) where p and q differ, else begin - 1.
int last_difference(const uint8_t* p, const uint8_t* q, int begin, int end) {
  int x = end;
  while (x - WORD >= begin && words_equal(p + x - WORD, q + x - WORD)) x -= WORD;
  while (x > begin && p[x - 1] == q[x - 1]) --x;
  return x - 1;
}

// The XOR of the rectangle, row by row, into out.
void xor_rect(const uint8_t* before, const uint8_t* after, const DeltaRect& r, uint8_t* out) {
  for (int row = 0; row < r.height; ++row) {
    const size_t at = rect_row(r, row);
    for (int i = 0; i < r.width; ++i) *out++ = before[at + i] ^ after[at + i];
  }
}
}  // namespace

DeltaRect changed_rect(const uint8_t* a, const uint8_t* b, size_t n, int row_length) {
  DeltaRect r;
  r.row_length = row_length;
  const int rows = static_cast<int>(n / static_cast<size_t>(row_length));
  int top = 0;
  while (top < rows && rows_equal(a, b, top, row_length)) ++top;
  if (top == rows) return r;
  int bottom = rows - 1;
  while (rows_equal(a, b, bottom, row_length)) --bottom;
  int left = row_length, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(row_length);
    left = first_difference(a + at, b + at, left);
    right = last_difference(a + at, b + at, right + 1, row_length);
  }
  r.x = left;
  r.y = top;
  r.width = right - left + 1;
  r.height = bottom - top + 1;
  return r;
}

size_t delta_scratch_bytes(size_t n) { return 2 * n + RLE_PACK_SLACK; }

Delta make_delta(const uint8_t* before, const uint8_t* after, const DeltaRect& rect,
                 uint8_t* scratch) {
  Delta d;
  d.rect = rect;
  const size_t n = rect.bytes();
  xor_rect(before, after, rect, scratch);
  uint8_t* packed = scratch + n;
  const size_t length = rle_pack(scratch, n, packed);
  d.packed = length != 0;
  if (d.packed) {
    d.data.assign(packed, packed + length);
  } else {
    d.data.assign(scratch, scratch + n);
  }
  return d;
}

void copy_rect(const uint8_t* from, uint8_t* to, const DeltaRect& r) {
  for (int row = 0; row < r.height; ++row) {
    const size_t at = rect_row(r, row);
    std::memcpy(to + at, from + at, static_cast<size_t>(r.width));
  }
}

void apply_delta(const Delta& delta, uint8_t* const* buffers, int count, uint8_t* scratch) {
  const DeltaRect& r = delta.rect;
  const size_t n = r.bytes();
  const uint8_t* bytes = delta.data.data();
  if (delta.packed) {
    const size_t got = rle_unpack(delta.data.data(), delta.data.size(), scratch, n);
    std::fill(scratch + got, scratch + n, uint8_t{0});
    bytes = scratch;
  }
  for (int row = 0; row < r.height; ++row) {
    const size_t at = rect_row(r, row);
    const uint8_t* x = bytes + static_cast<size_t>(row) * static_cast<size_t>(r.width);
    for (int b = 0; b < count; ++b) {
      uint8_t* p = buffers[b] + at;
      for (int i = 0; i < r.width; ++i) p[i] ^= x[i];
    }
  }
}
