// The scaled put: a nearest-neighbour stretch of a block to w x h pixels in
// 16.16 fixed-point steps, index 0 see-through.
#include <algorithm>
#include "gfx/block.h"
#include "state/workspace.h"

void put_block_scaled(int x, int y, int w, int h, const Block& block, const uint8_t* colours) {
  if (block.pixels == nullptr || x >= screen.clip_right || y >= screen.clip_bottom ||
      int64_t{x} + w <= screen.clip_left || int64_t{y} + h <= screen.clip_top) {
    return;
  }
  // A zero or negative size has no pixels (and would divide by zero below).
  if (w <= 0 || h <= 0 || block.width <= 0 || block.height <= 0) return;
  // 64-bit so that no block size overflows the fixed-point products.
  const int64_t su = int64_t{block.width} * 65536 / w;
  const int64_t sv = int64_t{block.height} * 65536 / h;
  // A part cut off on the left or at the top advances the source positions.
  const int64_t left = std::max<int64_t>(x, screen.clip_left);
  const int64_t top = std::max<int64_t>(y, screen.clip_top);
  const int64_t right = std::min<int64_t>(int64_t{x} + w - 1, screen.clip_right);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h - 1, screen.clip_bottom);
  const int64_t u0 = (left - x) * su;
  const uint8_t* map = colours != nullptr ? colours : identity_colours();
  int64_t v = (top - y) * sv;
  for (int64_t ty = top; ty <= bottom; ++ty, v += sv) {
    const uint8_t* src = block.pixels.get() + (v >> 16) * block.width;
    uint8_t* dst = screen.work_buffer + ty * screen.work_width;
    int64_t u = u0;
    for (int64_t tx = left; tx <= right; ++tx, u += su) {
      const uint8_t pixel = src[u >> 16];
      if (pixel != 0) dst[tx] = map[pixel];
    }
  }
}
