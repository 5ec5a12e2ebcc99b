// The mouse driver of interrupt 33h: the front end keeps its counters and
// buttons up to date at every read.
#include "machine/mouse.h"
#include "machine/state.h"

int mouse_reset() {
  machine.mouse_x = 320;
  machine.mouse_y = 100;
  return machine.mouse_present ? 2 : 0;
}

void mouse_read(int* buttons, int* x, int* y) {
  frontend.query(Query::Mouse);
  *buttons = machine.mouse_buttons;
  *x = machine.mouse_x;
  *y = machine.mouse_y;
}

void mouse_set_position(int x, int y) {
  machine.mouse_x = x;
  machine.mouse_y = y;
}

void mouse_pointer_is(int x, int y) {
  machine.hint_x = x;
  machine.hint_y = y;
}

void mouse_pointer_moved(int x, int y) {
  machine.hint_x = x;
  machine.hint_y = y;
  frontend.pointer_moved(x, y);
}
