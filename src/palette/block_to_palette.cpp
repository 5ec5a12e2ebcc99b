// BLOCK TO PAL: the current block's pixels mapped from the palette they were
// taken with to the current picture's palette by nearest colours.  The block
// is converted in its own store, so a block larger than the display converts
// as well as one that fits.
#include "paint/block_commands.h"
#include "palette/palette_commands.h"
#include "video/display.h"

void block_to_palette() {
  if (!blocks.block_taken) return;
  const Palette& target = current_picture().palette;
  find_black_white(target);
  set_palette(target);
  // The match depends only on the source index: one table for the whole block.
  uint8_t table[256];
  for (int s = 0; s < 256; ++s) table[s] = nearest_colour(static_cast<uint8_t>(s), blocks.block_palette, target);
  Block& block = blocks.current_block;
  if (block.pixels != nullptr) {
    const size_t count = static_cast<size_t>(block.width) * block.height;
    for (size_t i = 0; i < count; ++i) block.pixels[i] = table[block.pixels[i]];
  }
  blocks.block_palette = target;
}
