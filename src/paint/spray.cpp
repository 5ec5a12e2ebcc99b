// SPRAY: a nozzle rectangle dragged with select_rect follows the pointer; with
// the left button down every frame puts ten random dots inside it.
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/random.h"
#include "state/workspace.h"

namespace {
constexpr int DOTS_PER_FRAME = 10;

// A random offset inside a nozzle side of signed length n; a side of length 0
// keeps every dot on its line.
int offset(int r, int n) {
  if (n == 0) return 0;
  return n > 0 ? r % n : -(r % -n);
}

void spray_dots(int w, int h) {
  target_slot();
  for (int i = 0; i < DOTS_PER_FRAME; ++i) {
    const int r1 = random_number();
    const int r2 = random_number();
    put_pixel(input.pointer_x + offset(r2, w), input.pointer_y + offset(r1, h), edit.draw_colour);
  }
  target_work();
}
}  // namespace

void spray() {
  enter_tool();
  int x0, y0, x1, y1;
  if (!select_rect(x0, y0, x1, y1)) return;
  const int w = x1 - x0, h = y1 - y0;
  Stroke stroke;
  do {
    poll_tool_mouse();
    if (input.pointer_buttons == 1) spray_dots(w, h);
    if (stroke_ended(stroke)) history_step();
    load_work(current_picture().pixels);
    const int x = input.pointer_x, y = input.pointer_y;
    draw_rect(x, y, x + w, y + h, edit.white_index, false, false);
    tool_frame(-1, -1);
  } while (input.pointer_buttons != 2);
}
