// CLEAR PIC: the current picture filled with its palette's black; UNDO and
// the history steps of the main loop.
#include "app/commands.h"
#include "history/history.h"
#include "state/workspace.h"
#include "video/display.h"

void clear_picture() {
  PictureSlot& slot = current_picture();
  find_black_white(slot.palette);
  set_palette(slot.palette);
  load_work(slot.pixels);
  store_work(workspace.undo_buffer);
  clear_work(edit.black_index);
  store_work(slot.pixels);
  history_step();
}

void undo_command() {
  undo();
  history_step();
}

void step_back() { history_back(); }

void step_forward() { history_forward(); }
