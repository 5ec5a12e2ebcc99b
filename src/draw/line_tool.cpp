// LINE: a rubber line from the press point to the pointer, committed into the
// slot on release.
#include "app/workspace.h"
#include "draw/primitives.h"
#include "draw/tools.h"
#include "input/input.h"

namespace {
void drag() {
  const int ax = input.pointer_x, ay = input.pointer_y;
  while (input.pointer_buttons == 1) {
    poll_mouse();
    load_work(current_picture().pixels);
    draw_line(ax, ay, input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_rainbow);
    tool_frame(-1, -1);
  }
  target_slot();
  draw_line(ax, ay, input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_rainbow);
  target_work();
  load_work(current_picture().pixels);
}
}  // namespace

void line_tool() {
  enter_tool();
  do {
    poll_mouse();
    load_work(current_picture().pixels);
    if (input.pointer_buttons == 1) drag();
    tool_frame(-1, -1);
  } while (input.pointer_buttons != 2);
}
