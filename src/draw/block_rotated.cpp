// The rotated put: the block turned by a whole number of degrees with the
// 16.16 sine table, walked in half-pixel steps so that the turned pixels
// leave no holes; index 0 see-through.
#include <algorithm>
#include "app/workspace.h"
#include "draw/block.h"
#include "draw/primitives.h"

void put_block_rotated(int x, int y, const Block& block, int angle) {
  if (block.pixels == nullptr) return;
  // The table holds 0 ... 450 degrees; any other angle is the same turn as
  // its value in 0 ... 359.
  const int a = (angle % 360 + 360) % 360;
  const int64_t s = workspace.sine_table[a];
  const int64_t c = workspace.sine_table[a + 90];
  // The turned corners, with arithmetic shifts (toward minus infinity).
  const int64_t w = block.width - 1;
  const int64_t h = block.height - 1;
  const int64_t corner_x[4] = {0, (w * c) >> 16, (h * s + w * c) >> 16, (h * s) >> 16};
  const int64_t corner_y[4] = {0, (-w * s) >> 16, (h * c - w * s) >> 16, (h * c) >> 16};
  const int64_t origin_x = x - *std::min_element(corner_x, corner_x + 4);
  const int64_t origin_y = y - *std::min_element(corner_y, corner_y + 4);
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
