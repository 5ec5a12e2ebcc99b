// UNDO and CLEAR PIC.
#include <algorithm>
#include "app/commands.h"
#include "app/workspace.h"

void undo() {
  PictureSlot& slot = current_picture();
  std::copy_n(workspace.undo_buffer, static_cast<size_t>(screen.work_width) * screen.work_height,
              slot.pixels);
  load_work(slot.pixels);
}

void clear_picture() {
  PictureSlot& slot = current_picture();
  find_black_white(slot.palette);
  load_work(slot.pixels);
  store_work(workspace.undo_buffer);
  clear_work(edit.black_index);
  store_work(slot.pixels);
}
