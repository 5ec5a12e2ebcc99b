// The rotated put: the block turned by a whole number of degrees with the
// 16.16 sine table, walked in half-pixel steps so that the turned pixels
// leave no holes; index 0 see-through.
#include <algorithm>
#include "gfx/block.h"
#include "gfx/primitives.h"
#include "state/workspace.h"

RotatedBounds rotated_bounds(const Block& block, int angle) {
  // The table holds 0 ... 450 degrees; any other angle is the same turn as
  // its value in 0 ... 359.
  const int a = (angle % 360 + 360) % 360;
  RotatedBounds b;
  b.sine = workspace.sine_table[a];
  b.cosine = workspace.sine_table[a + 90];
  // The turned corners, with arithmetic shifts (toward minus infinity).
  const int64_t w = block.width - 1;
  const int64_t h = block.height - 1;
  const int64_t s = b.sine, c = b.cosine;
  const int64_t corner_x[4] = {0, (w * c) >> 16, (h * s + w * c) >> 16, (h * s) >> 16};
  const int64_t corner_y[4] = {0, (-w * s) >> 16, (h * c - w * s) >> 16, (h * c) >> 16};
  const auto [min_x, max_x] = std::minmax_element(corner_x, corner_x + 4);
  const auto [min_y, max_y] = std::minmax_element(corner_y, corner_y + 4);
  b.min_x = *min_x;
  b.max_x = *max_x;
  b.min_y = *min_y;
  b.max_y = *max_y;
  return b;
}

void put_block_rotated(int x, int y, const Block& block, int angle) {
  if (block.pixels == nullptr) return;
  const RotatedBounds bounds = rotated_bounds(block, angle);
  const int64_t s = bounds.sine;
  const int64_t c = bounds.cosine;
  const int64_t origin_x = x - bounds.min_x;
  const int64_t origin_y = y - bounds.min_y;
  for (int64_t i = 0; i <= 2 * int64_t{block.height} - 2; ++i) {
    const uint8_t* row = block.pixels.get() + (i / 2) * block.width;
    for (int64_t j = 0; j <= 2 * int64_t{block.width} - 2; ++j) {
      const uint8_t pixel = row[j / 2];
      if (pixel == 0) continue;
      const int64_t dx = ((i * s) / 2 + (j * c) / 2) >> 16;
      const int64_t dy = ((i * c) / 2 - (j * s) / 2) >> 16;
      put_pixel(static_cast<int>(origin_x + dx), static_cast<int>(origin_y + dy), pixel);
    }
  }
}
