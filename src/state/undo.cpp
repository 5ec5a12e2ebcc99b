// UNDO: the snapshot taken when the last command started goes back into the
// current slot and onto the work buffer.
#include <algorithm>
#include "state/workspace.h"

void undo() {
  PictureSlot& slot = current_picture();
  std::copy_n(workspace.undo_buffer, static_cast<size_t>(screen.work_width) * screen.work_height,
              slot.pixels);
  load_work(slot.pixels);
}
