// Keys: the console's waiting keys, and the interrupt-9 handler that records
// held keys while an animation plays.
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/pc/keyboard.h"
#include "machine/pc/ports.h"

bool key_waiting() { return console_key_waiting(); }

int read_key() { return console_read_key(); }

int read_key_event() {
  const int key = read_key();
  return key == 0 ? EXTENDED_KEY + read_key() : key;
}

void wait_for_input(int n) {
  for (int i = 0; i < n; ++i) {
    if (key_waiting() || input.pointer_buttons != 0) break;
    poll_mouse();
    delay_ms(1);
  }
  while (key_waiting() || input.pointer_buttons != 0) {
    if (key_waiting()) read_key();
    poll_mouse();
  }
}

void delay_ms(int ms) { dos_delay(ms); }

namespace {
// Waits until the keyboard controller can take a command, giving up in the end.
void wait_controller() {
  for (int i = 0; i < 131072; ++i) {
    if ((port_in(0x64) & 0x02) == 0) return;
  }
}

void key_handler() {
  wait_controller();
  port_out(0x64, 0xAD);
  wait_controller();
  uint8_t code = port_in(0x60);
  if (code == 0xE0 || code == 0xE1) {
    input.key_prefix = 128;
  } else {
    input.held_keys[input.key_prefix + (code & 0x7F)] = (code & 0x80) == 0;
    input.key_prefix = 0;
  }
  port_out(0x20, 0x20);
  wait_controller();
  port_out(0x64, 0xAE);
}
}  // namespace

bool key_held(int index) { return index >= 0 && index < 256 && input.held_keys[index]; }

void install_key_handler() {
  if (input.key_handler_installed) return;
  // Keys let go while no handler listened would otherwise stay held for good.
  for (auto& held : input.held_keys) held = false;
  input.key_prefix = 0;
  input.saved_key_handler = get_interrupt_vector(0x09);
  set_interrupt_vector(0x09, key_handler);
  input.key_handler_installed = true;
}

void remove_key_handler() {
  if (!input.key_handler_installed) return;
  set_interrupt_vector(0x09, input.saved_key_handler);
  input.key_handler_installed = false;
}
