// FREEHAND: a pixel at the press, then a line from each polled position to
// the next (a single pixel per poll while ALT is held), straight into the slot.
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"

namespace {
void stroke() {
  target_slot();
  put_pixel(input.pointer_x, input.pointer_y, edit.draw_colour);
  target_work();
  load_work(current_picture().pixels);
  tool_frame(-1, -1);
  int last_x = input.pointer_x, last_y = input.pointer_y;
  while (input.pointer_buttons == 1) {
    poll_mouse();
    target_slot();
    if (alt_held()) {
      put_pixel(input.pointer_x, input.pointer_y, edit.draw_colour);
    } else {
      draw_line(last_x, last_y, input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_rainbow);
    }
    target_work();
    load_work(current_picture().pixels);
    tool_frame(-1, -1);
    last_x = input.pointer_x;
    last_y = input.pointer_y;
  }
  history_step();
}
}  // namespace

void freehand() { run_tool(stroke); }
