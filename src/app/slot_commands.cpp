// NEXT PIC, PREVIOUS PIC and the two drawing toggles.
#include "app/commands.h"
#include "state/workspace.h"

void next_pic() {
  if (workspace.current_slot < SLOT_COUNT - 1) ++workspace.current_slot;
}

void previous_pic() {
  if (workspace.current_slot > 0) --workspace.current_slot;
}

void toggle_draw_filled() { edit.draw_filled = !edit.draw_filled; }

void toggle_draw_rainbow() { edit.draw_rainbow = !edit.draw_rainbow; }
