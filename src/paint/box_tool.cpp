// BOX: a rubber rectangle from the press point to the pointer, with its size
// in the label, committed into the slot on release.
#include "gfx/primitives.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"

namespace {
void box(int ax, int ay, bool) {
  draw_rect(ax, ay, input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_filled,
            edit.draw_rainbow);
}

void drag() { drag_shape(box, DragFrame::anchored); }
}  // namespace

void box_tool() { run_tool(drag); }
