// ZOOM/SIZE-ALT- BLOCK: the block shown alone at the top left, stretched to
// the pointer; the left button applies the size, the right button keeps the
// old one.  With ALT the height changes by as many pixels as the width.
#include "input/input.h"
#include "paint/block_commands.h"
#include "paint/tools.h"
#include "video/display.h"

namespace {
// The block scaled to reach (x, y) on a background of black_index.
void show_scaled(int x, int y) {
  clear_work(edit.black_index);
  put_block_scaled(0, 0, x + 1, y + 1, blocks.current_block);
}
}  // namespace

void zoom_block() {
  if (!blocks.block_taken) take_block();
  wait_for_release();
  find_black_white(current_picture().palette);
  set_palette(current_picture().palette);
  clear_work(edit.black_index);
  const ToolHint no_hint(nullptr);
  const NotThePicture block_alone;
  Block& block = blocks.current_block;
  const int w0 = block.width, h0 = block.height;
  do {
    poll_mouse();
    const int x = input.pointer_x;
    // A height of 0 or less, or one taller than the display, leaves the block
    // empty: get_block takes nothing that does not fit.
    const int y = alt_held() ? x + h0 - w0 : input.pointer_y;
    show_scaled(x, y);
    tool_frame(0, 0);
    // An empty block stays empty: there is nothing to scale.
    if (input.pointer_buttons == 1 && block.pixels != nullptr) {
      show_scaled(x, y);
      get_block(0, 0, x, y, block);
    }
  } while (input.pointer_buttons == 0);
}
