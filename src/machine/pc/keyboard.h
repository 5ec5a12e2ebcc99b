// The keyboard BIOS and the run-time library's console keys.
#pragma once

// kbhit(): a key is waiting in the BIOS key buffer.
bool console_key_waiting();
// getch(): waits for a key; returns its character, or 0 and then (on the next
// call) the scan code for keys without a character.  Not echoed.
int console_read_key();
// int 16h, AH = 02h: the shift state (bit 2 Ctrl, bit 3 Alt).
int bios_shift_state();
