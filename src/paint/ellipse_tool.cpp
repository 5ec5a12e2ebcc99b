// ELLIPSE/CIRCLE-ALT-: a rubber ellipse (a circle while ALT is held) around the
// press point, shown without cross-hair, committed in finer steps on release.
#include "gfx/primitives.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"

namespace {
void ellipse(int cx, int cy, bool committed) {
  // A solid fill needs fewer steps than an outline or a rainbow to leave no gaps.
  const int detail = !committed ? 1 : edit.draw_filled && !edit.draw_rainbow ? 2 : 25;
  draw_ellipse(alt_held(), cx, cy, input.pointer_x, input.pointer_y, edit.draw_colour,
               edit.draw_filled, edit.draw_rainbow, detail);
}

void drag() { drag_shape(ellipse, DragFrame::bare); }
}  // namespace

void ellipse_tool() { run_tool(drag); }
