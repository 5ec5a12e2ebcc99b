// ROTATE BLOCK: the block shown alone at the top left, turned by the
// pointer's x modulo 360 degrees inside its bounding box outline, with the
// angle in the corner; the left button applies the turn, the right keeps it.
#include <algorithm>
#include <cstdio>
#include "gfx/primitives.h"
#include "input/input.h"
#include "paint/block_commands.h"
#include "paint/cycle_show.h"
#include "ui/label.h"
#include "video/display.h"

void rotated_extent(const Block& block, int angle, int& right, int& bottom) {
  const RotatedBounds b = rotated_bounds(block, angle);
  right = static_cast<int>(b.max_x - b.min_x);
  bottom = static_cast<int>(b.max_y - b.min_y);
}

namespace {
// The turned block on a background of black_index.
void show_rotated(int angle) {
  clear_work(edit.black_index);
  put_block_rotated(0, 0, blocks.current_block, angle);
}
}  // namespace

void rotate_block() {
  if (!blocks.block_taken) take_block();
  wait_for_release();
  find_black_white(current_picture().palette);
  set_palette(current_picture().palette);
  Block& block = blocks.current_block;
  int angle = 0, right = 0, bottom = 0;
  do {
    poll_mouse();
    angle = input.pointer_x % 360;
    show_rotated(angle);
    rotated_extent(block, angle, right, bottom);
    draw_rect(0, 0, right, bottom, edit.white_index, false, false);
    char label[8];
    std::snprintf(label, sizeof label, "%d", angle);
    draw_picture_label(0, 0, label);
    cycle_frame();
    present();
  } while (input.pointer_buttons == 0);
  // An empty block stays empty: there is nothing to turn.
  if (input.pointer_buttons != 1 || block.pixels == nullptr) return;
  show_rotated(angle);
  get_block(0, 0, std::min(right, screen.clip_right), std::min(bottom, screen.clip_bottom), block);
}
