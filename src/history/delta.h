// What one history step stores: the rectangle in which a picture changed and
// the bytes that turn the old contents into the new ones there (old XOR new,
// run-length packed with the PIX coder when that makes them shorter).
// Applying a delta once goes forward, applying it again goes back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A rectangle of a buffer seen as rows of row_length bytes.
struct DeltaRect {
  int row_length = 0;
  int x = 0, y = 0, width = 0, height = 0;  // width 0: nothing changed
  size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

struct Delta {
  DeltaRect rect;
  bool packed = false;
  std::vector<uint8_t> data;  // the XOR of the rectangle, packed or as it is
};

// The smallest rectangle outside which a and b (n bytes, rows of row_length)
// are equal; width 0 when they are equal throughout.
DeltaRect changed_rect(const uint8_t* a, const uint8_t* b, size_t n, int row_length);
// The scratch area make_delta and apply_delta need for a rectangle of n bytes.
size_t delta_scratch_bytes(size_t n);
// The delta that turns the rectangle of before into that of after.
Delta make_delta(const uint8_t* before, const uint8_t* after, const DeltaRect& rect,
                 uint8_t* scratch);
// Copies the rectangle of from into to.
void copy_rect(const uint8_t* from, uint8_t* to, const DeltaRect& rect);
// XORs the delta into every buffer given (each laid out as the rectangle
// says).
void apply_delta(const Delta& delta, uint8_t* const* buffers, int count, uint8_t* scratch);
