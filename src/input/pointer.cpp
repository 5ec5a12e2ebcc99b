// The pointer: relative motion from the mouse driver, halved across, clamped
// to the clip rectangle; the driver is recentred after every read.
#include <algorithm>
#include "input/input.h"
#include "machine/pc/keyboard.h"
#include "machine/pc/mouse.h"
#include "machine/pc/records.h"
#include "video/screen.h"

// Keeps the pointer and button state in input by polling the driver. reset_mouse centres the
// pointer and records whether a mouse exists, without which poll_mouse does nothing. Each poll
// reads the distance from the driver's centre at 320, 100 and puts it back there.
PIXORRA_RECORD_RESET(program, InputState, input, [] { reset_in_place(input); });

void reset_mouse() {
  input.mouse_present = mouse_reset() != 0;
  input.pointer_x = screen.work_width / 2;
  input.pointer_y = screen.work_height / 2;
  mouse_set_position(320, 100);
}

void poll_mouse() {
  if (!input.mouse_present) return;
  mouse_pointer_is(input.pointer_x, input.pointer_y);
  int buttons = 0, x = 0, y = 0;
  mouse_read(&buttons, &x, &y);
  // Halving comes before the subtraction: a driver reading of 340 gives 170 - 160, a move of 10 to
  // the right.
  input.pointer_x += x / 2 - 160;
  input.pointer_buttons = static_cast<uint8_t>(buttons & 0xFF);
  // The wheel count is a signed byte above the button bits, so 0xFF there means -1.
  input.pointer_wheel = static_cast<int8_t>((buttons >> 8) & 0xFF);
  input.pointer_x = std::clamp(input.pointer_x, screen.clip_left, screen.clip_right);
  input.pointer_y += y - 100;
  input.pointer_y = std::clamp(input.pointer_y, screen.clip_top, screen.clip_bottom);
  mouse_set_position(320, 100);
}

void wait_for_release() {
  while (input.pointer_buttons != 0) poll_mouse();
}

void set_pointer(int x, int y) {
  input.pointer_x = x;
  input.pointer_y = y;
  mouse_pointer_moved(x, y);
}

bool alt_held() { return (bios_shift_state() & 0x08) != 0; }

bool ctrl_held() { return (bios_shift_state() & 0x04) != 0; }

bool joystick_button() { return false; }
