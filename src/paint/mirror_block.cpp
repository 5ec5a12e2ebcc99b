// MIRROR BLOCK: the current block reversed in place, left to right or top to
// bottom; nothing is drawn and the picture stays as it is.
#include <algorithm>
#include "input/input.h"
#include "paint/block_commands.h"

void mirror_pixels(Block& block, MirrorAxis axis) {
  if (block.pixels == nullptr) return;
  const size_t width = static_cast<size_t>(block.width);
  const size_t height = static_cast<size_t>(block.height);
  uint8_t* pixels = block.pixels.get();
  if (axis == MirrorAxis::LeftToRight) {
    for (size_t i = 0; i < height; ++i) std::reverse(pixels + i * width, pixels + (i + 1) * width);
  } else {
    for (size_t i = 0; i < height / 2; ++i) {
      std::swap_ranges(pixels + i * width, pixels + (i + 1) * width,
                       pixels + (height - 1 - i) * width);
    }
  }
}

void mirror_block(MirrorAxis axis) {
  if (!blocks.block_taken) take_block();
  wait_for_release();
  mirror_pixels(blocks.current_block, axis);
}

void mirror_block_left_right() { mirror_block(MirrorAxis::LeftToRight); }

void mirror_block_top_bottom() { mirror_block(MirrorAxis::TopToBottom); }
