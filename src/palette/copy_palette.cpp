// COPY PAL TO PIC: the current palette into another slot; no pixel changes.
#include "history/history.h"
#include "palette/palette_commands.h"
#include "ui/panel.h"

void copy_palette() {
  int n = 0;
  if (!prompt_number("COPY PAL TO PIC:", n, COPY_ANSWER_BYTES)) return;
  if (n < 1 || n > SLOT_COUNT) return;
  workspace.slots[n - 1].palette = current_picture().palette;
  history_step(n - 1);
}
