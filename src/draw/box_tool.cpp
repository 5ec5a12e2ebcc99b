// BOX: a rubber rectangle from the press point to the pointer, with its size
// in the label, committed into the slot on release.
#include "app/workspace.h"
#include "draw/primitives.h"
#include "draw/tools.h"
#include "input/input.h"

namespace {
void box(int ax, int ay) {
  draw_rect(ax, ay, input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_filled,
            edit.draw_rainbow);
}

void drag() {
  const int ax = input.pointer_x, ay = input.pointer_y;
  while (input.pointer_buttons == 1) {
    poll_mouse();
    load_work(current_picture().pixels);
    box(ax, ay);
    tool_frame(ax, ay);
  }
  target_slot();
  box(ax, ay);
  target_work();
  load_work(current_picture().pixels);
}
}  // namespace

void box_tool() {
  enter_tool();
  do {
    poll_mouse();
    load_work(current_picture().pixels);
    if (input.pointer_buttons == 1) drag();
    tool_frame(-1, -1);
  } while (input.pointer_buttons != 2);
}
