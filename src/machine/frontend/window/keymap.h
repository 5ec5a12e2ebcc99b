// Host keys as a PC keyboard gives them: BIOS key words for the key buffer
// and set-1 scan codes for the interrupt-9 handler.  Internal to the window.
#pragma once
#include <SDL.h>
#include <cstdint>

// Whether a key press's character comes as typed text (SDL's text input, in
// the host's keyboard layout) rather than from the key itself: printable
// keys without Ctrl or the left Alt.
bool typed_as_text(SDL_Keycode key, uint16_t modifiers);
// The BIOS word (scan << 8 | character) of a key press, or 0 for none.
uint16_t bios_key_word(SDL_Keycode key, uint16_t modifiers);
// Set-1 scan code of a key (128 + code for the E0-prefixed ones), or 0.
int pc_scan_code(SDL_Scancode code);
