// LINE: a rubber line from the press point to the pointer, committed into the
// slot on release.
#include "gfx/primitives.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"

namespace {
void line(int ax, int ay, bool) {
  draw_line(ax, ay, input.pointer_x, input.pointer_y, edit.draw_colour, edit.draw_rainbow);
}

void drag() { drag_shape(line, DragFrame::crosshair); }
}  // namespace

void line_tool() { run_tool(drag); }
