// The keyboard BIOS: the key buffer, getch's two-part extended keys, the
// shift state, and IRQ 1 for a program's own interrupt-9 handler.
#include "machine/pc/keyboard.h"
#include "machine/pc/pc.h"

// Key words queue here, dropped once 64 wait, and console_read_key takes them out oldest first,
// while the interrupt-9 path bypasses the queue and hands its byte over in port60.
void machine_push_key(uint16_t word) {
  if (machine.keys.size() < 64) machine.keys.push_back(word);
}

bool machine_keyboard_hooked() { return machine.lines.vector_09.load() != nullptr; }

bool machine_keyboard_irq(uint8_t scan_byte) {
  InterruptHandler handler = machine.lines.vector_09;
  if (handler == nullptr) return false;
  // Stored before the call, so the handler can read this byte from port 60h.
  machine.port60 = scan_byte;
  handler();
  return true;
}

bool console_key_waiting() {
  if (machine.pending_scan >= 0) return true;
  frontend.query(Query::KeyTest);
  return !machine.keys.empty();
}

int console_read_key() {
  if (machine.pending_scan >= 0) {
    int scan = machine.pending_scan;
    machine.pending_scan = -1;
    return scan;
  }
  while (machine.keys.empty()) frontend.query(Query::KeyRead);
  uint16_t word = machine.keys.front();
  machine.keys.pop_front();
  machine.keys_read++;
  int character = word & 0xFF;
  // Word 0x4800 returns 0 now and leaves 0x48 for the next call, which takes nothing from the
  // queue.
  if (character == 0 || character == 0xE0) {
    machine.pending_scan = word >> 8;
    return 0;
  }
  return character;
}

int bios_shift_state() {
  frontend.query(Query::Shift);
  return machine.shift_state;
}
