// ELLIPSE/CIRCLE-ALT-: a rubber ellipse (a circle while ALT is held) around the
// press point, shown without cross-hair, committed in finer steps on release.
#include "app/workspace.h"
#include "draw/primitives.h"
#include "draw/tools.h"
#include "input/input.h"
#include "video/display.h"

namespace {
void ellipse(int cx, int cy, int detail) {
  draw_ellipse(alt_held(), cx, cy, input.pointer_x, input.pointer_y, edit.draw_colour,
               edit.draw_filled, edit.draw_rainbow, detail);
}

void drag() {
  const int cx = input.pointer_x, cy = input.pointer_y;
  while (input.pointer_buttons == 1) {
    poll_mouse();
    load_work(current_picture().pixels);
    ellipse(cx, cy, 1);
    present();
  }
  // A solid fill needs fewer steps than an outline or a rainbow to leave no gaps.
  const int detail = edit.draw_filled && !edit.draw_rainbow ? 2 : 25;
  target_slot();
  ellipse(cx, cy, detail);
  target_work();
  load_work(current_picture().pixels);
}
}  // namespace

void ellipse_tool() {
  enter_tool();
  do {
    poll_mouse();
    load_work(current_picture().pixels);
    if (input.pointer_buttons == 1) drag();
    tool_frame(-1, -1);
  } while (input.pointer_buttons != 2);
}
