// FILL: every frame with the left button down fills the region under the
// pointer in the slot.
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"

void fill_tool() {
  enter_tool();
  Stroke stroke;
  do {
    poll_tool_mouse();
    if (input.pointer_buttons == 1) {
      target_slot();
      flood_fill(input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_rainbow);
      target_work();
    }
    if (stroke_ended(stroke)) history_step();
    load_work(current_picture().pixels);
    tool_frame(-1, -1);
  } while (input.pointer_buttons != 2);
}
