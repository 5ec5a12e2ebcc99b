// The mouse driver of interrupt 33h: the front end keeps its counters and
// buttons up to date at every read.  Button changes are latched: a press and
// its release between two reads are reported by two reads, one each, so no
// click is lost however short, and a held button reads as held.
#include "machine/pc/mouse.h"
#include <algorithm>
#include "machine/pc/pc.h"

int mouse_reset() {
  machine.mouse_x = 320;
  machine.mouse_y = 100;
  return machine.mouse_present ? 2 : 0;
}

void machine_mouse_buttons(int buttons) {
  machine.mouse_buttons = buttons;
  int& length = machine.button_queue_length;
  int last = length > 0 ? machine.button_queue[length - 1] : machine.buttons_reported;
  if (buttons == last) return;
  if (length == BUTTON_QUEUE_LENGTH) {
    machine.button_queue[length - 1] = static_cast<uint8_t>(buttons);  // a storm of clicks: keep the last
    return;
  }
  machine.button_queue[length++] = static_cast<uint8_t>(buttons);
}

namespace {
// The oldest state no read has reported, or the buttons held now.
int next_buttons() {
  int& length = machine.button_queue_length;
  if (length == 0) return machine.mouse_buttons;
  int buttons = machine.button_queue[0];
  --length;
  for (int i = 0; i < length; ++i) machine.button_queue[i] = machine.button_queue[i + 1];
  return buttons;
}
}  // namespace

void machine_mouse_wheel(int notches) { machine.mouse_wheel += notches; }

void mouse_read(int* buttons, int* x, int* y) {
  frontend.query(Query::Mouse);
  machine.buttons_reported = next_buttons();
  const int wheel = std::clamp(machine.mouse_wheel, -128, 127);
  machine.mouse_wheel = 0;
  *buttons = machine.buttons_reported | (wheel & 0xFF) << 8;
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
