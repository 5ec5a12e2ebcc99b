// COPY PIC TO PIC: the current picture's pixels into another slot, through
// the work buffer; that slot keeps its palette, name and directory.
#include "history/history.h"
#include "palette/palette_commands.h"
#include "ui/panel.h"

void copy_picture() {
  int n = 0;
  if (!prompt_number("COPY PIC TO PIC:", n, COPY_ANSWER_BYTES)) return;
  if (n < 1 || n > SLOT_COUNT) return;
  load_work(current_picture().pixels);
  store_work(workspace.slots[n - 1].pixels);
  history_step(n - 1);
}
