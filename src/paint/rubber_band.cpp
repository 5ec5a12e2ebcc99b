// The loop that FREEHAND, LINE, BOX and ELLIPSE share, and the rubber-band
// drag of a shape from the press point to the pointer.
#include "history/history.h"
#include "input/input.h"
#include "paint/cycle_show.h"
#include "paint/tools.h"
#include "state/workspace.h"
#include "video/display.h"

void run_tool(void (*press)()) {
  enter_tool();
  do {
    poll_tool_mouse();
    load_work(current_picture().pixels);
    if (input.pointer_buttons == 1) press();
    tool_frame(-1, -1);
  } while (input.pointer_buttons != 2);
}

void drag_shape(void (*shape)(int ax, int ay, bool committed), DragFrame frame) {
  const int ax = input.pointer_x, ay = input.pointer_y;
  while (input.pointer_buttons == 1) {
    poll_mouse();
    load_work(current_picture().pixels);
    shape(ax, ay, false);
    switch (frame) {
      case DragFrame::crosshair: tool_frame(-1, -1); break;
      case DragFrame::anchored: tool_frame(ax, ay); break;
      case DragFrame::bare:
        cycle_frame();
        present();
        break;
    }
  }
  target_slot();
  shape(ax, ay, true);
  target_work();
  history_step();
  load_work(current_picture().pixels);
}
