// The block state of the whole run and the take step shared by every block
// command: a rectangle of the current picture goes into current_block, with
// the picture's palette; ALT held at the release cuts it out.
#include <cstdlib>
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "machine/pc/records.h"
#include "paint/block_commands.h"
#include "paint/tools.h"
#include "video/display.h"

PIXORRA_RECORD_RESET(program, BlockState, blocks, reset_block_state);

void reset_block_state() {
  release_block(blocks.current_block);
  blocks.block_palette = {};
  blocks.block_taken = false;
}

void take_block() {
  PictureSlot& slot = current_picture();
  enter_tool();
  const ToolHint no_hint(nullptr);  // not the paste's, when it is started from a paste
  int x0, y0, x1, y1;
  if (!select_rect(x0, y0, x1, y1)) return;
  load_work(slot.pixels);
  // A click or a drag two pixels wide still stores, but does not count as a take.
  if (std::abs(x1 - x0) > 1) blocks.block_taken = true;
  get_block(x0, y0, x1, y1, blocks.current_block);
  blocks.block_palette = slot.palette;
  if (alt_held()) {
    target_slot();
    draw_rect(x0, y0, x1, y1, edit.black_index, true, false);
    present();
    target_work();
    history_step();
  }
}
