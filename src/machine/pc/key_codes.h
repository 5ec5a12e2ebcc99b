// The printable keys of a US PC keyboard: each character's key and its
// set-1 scan code, as the keyboard BIOS reports them.  Internal to the machine.
#pragma once
#include <cstdint>

struct PrintableKey {
  char plain, shifted;
  uint8_t scan;
};

// The key whose unshifted character is c, or nullptr.
const PrintableKey* printable_key(char c);
// The BIOS word (scan << 8 | character) of a typed character 32-126: the
// character with the scan code of the US key that gives it, shifted or not.
// 0 for any other character.
uint16_t bios_word_of_character(int c);
