// Host keys to the codes of a US PC keyboard.
#include "machine/frontend/window/keymap.h"
#include <cstring>
#include "machine/pc/key_codes.h"

namespace {
struct Special {
  SDL_Keycode key;
  // The scan code in the high byte and the character in the low one: 0x1C0D is scan code 0x1C with
  // character 13.
  uint16_t word;
};

// Keys without a character give 0 and their scan code; F12 stands in for the
// key that gives 180, SWITCH GFXMODE.
const Special SPECIAL[] = {
    {SDLK_RETURN, 0x1C0D}, {SDLK_KP_ENTER, 0x1C0D}, {SDLK_ESCAPE, 0x011B}, {SDLK_TAB, 0x0F09},
    {SDLK_BACKSPACE, 0x0E08}, {SDLK_UP, 0x4800},    {SDLK_DOWN, 0x5000},   {SDLK_LEFT, 0x4B00},
    {SDLK_RIGHT, 0x4D00},  {SDLK_HOME, 0x4700},     {SDLK_END, 0x4F00},    {SDLK_PAGEUP, 0x4900},
    {SDLK_PAGEDOWN, 0x5100}, {SDLK_INSERT, 0x5200}, {SDLK_DELETE, 0x5300}, {SDLK_F1, 0x3B00},
    {SDLK_F2, 0x3C00},     {SDLK_F3, 0x3D00},       {SDLK_F4, 0x3E00},     {SDLK_F5, 0x3F00},
    {SDLK_F6, 0x4000},     {SDLK_F7, 0x4100},       {SDLK_F8, 0x4200},     {SDLK_F9, 0x4300},
    {SDLK_F10, 0x4400},    {SDLK_F12, 0x58B4},      {SDLK_KP_PLUS, 0x4E2B}, {SDLK_KP_MINUS, 0x4A2D},
    {SDLK_KP_MULTIPLY, 0x372A}, {SDLK_KP_DIVIDE, 0x352F},
};

// The keypad's digits and point: with Num Lock the character and the key's
// own scan code, without it the cursor key of the same place.
struct Keypad {
  SDL_Keycode key;
  uint16_t with_num, without_num;
};

// Keypad 5 has no cursor key behind it, so without Num Lock its word is 0, the value bios_key_word
// also gives for other combinations without a code.
const Keypad KEYPAD[] = {
    {SDLK_KP_0, 0x5230, 0x5200}, {SDLK_KP_1, 0x4F31, 0x4F00}, {SDLK_KP_2, 0x5032, 0x5000},
    {SDLK_KP_3, 0x5133, 0x5100}, {SDLK_KP_4, 0x4B34, 0x4B00}, {SDLK_KP_5, 0x4C35, 0},
    {SDLK_KP_6, 0x4D36, 0x4D00}, {SDLK_KP_7, 0x4737, 0x4700}, {SDLK_KP_8, 0x4838, 0x4800},
    {SDLK_KP_9, 0x4939, 0x4900}, {SDLK_KP_PERIOD, 0x532E, 0x5300},
};

// The characters of the US layout by SDL scan code (the key's position).
const char US_LETTERS[] = "abcdefghijklmnopqrstuvwxyz";  // SDL_SCANCODE_A ... Z
const char US_DIGITS[] = "1234567890";                   // SDL_SCANCODE_1 ... 0
// SDL has two scan codes between the right bracket and the semicolon, hence the two backslashes;
// with one, each later character would sit a place off.
const char US_PUNCTUATION[] = "-=[]\\\\;'`,./";          // SDL_SCANCODE_MINUS ... SLASH

const PrintableKey* find_printable(SDL_Keycode key) {
  // Checked before the cast, which keeps only the low byte: SDLK_F1 is 0x4000003A and would pass
  // for ':'.
  if (key < 32 || key > 126) return nullptr;
  return printable_key(static_cast<char>(key));
}
}  // namespace

bool typed_as_text(SDL_Keycode key, uint16_t modifiers) {
  // Only the left Alt counts here, so a character made with the right Alt (AltGr) is still text;
  // bios_key_word treats both Alt keys alike.
  bool alt = (modifiers & KMOD_LALT) != 0, ctrl = (modifiers & KMOD_CTRL) != 0;
  return key >= 32 && key <= 126 && !alt && !ctrl;
}

// The tables are searched before the printable keys, and their words take no notice of Shift, Ctrl
// or Alt; Ctrl+Backspace has to be caught first, or SPECIAL would answer 0x0E08.
uint16_t bios_key_word(SDL_Keycode key, uint16_t modifiers) {
  bool shift = (modifiers & KMOD_SHIFT) != 0, ctrl = (modifiers & KMOD_CTRL) != 0;
  bool alt = (modifiers & KMOD_ALT) != 0, caps = (modifiers & KMOD_CAPS) != 0;
  if (key == SDLK_BACKSPACE && ctrl) return 0x0E7F;
  for (const Keypad& k : KEYPAD) {
    if (k.key == key) return (modifiers & KMOD_NUM) != 0 ? k.with_num : k.without_num;
  }
  for (const Special& s : SPECIAL) {
    if (s.key == key) return s.word;
  }
  const PrintableKey* p = find_printable(key);
  if (p == nullptr) return alt || ctrl ? 0 : bios_word_of_character(static_cast<int>(key));
  uint16_t scan = static_cast<uint16_t>(p->scan << 8);
  bool letter = p->plain >= 'a' && p->plain <= 'z';
  // Alt goes before Ctrl, so both together give the Alt word: the scan code with character 0.
  if (alt) return scan;
  // Ctrl+Shift+Z gives Ctrl+Y's code, so that both step the history forward.
  if (ctrl && shift && p->plain == 'z') return static_cast<uint16_t>(scan | ('y' - 'a' + 1));
  // Letters map to 1-26, so Ctrl+C has 3 in its low byte; Ctrl with any other printable key gives
  // 0.
  if (ctrl) return letter ? static_cast<uint16_t>(scan | (p->plain - 'a' + 1)) : 0;
  // Caps Lock reverses Shift for letters alone: with both on, 'a' stays small, while '1' follows
  // Shift only.
  bool upper = letter ? (shift != caps) : shift;
  return static_cast<uint16_t>(scan | static_cast<uint8_t>(upper ? p->shifted : p->plain));
}

// Works from the key's position where bios_key_word works from its character: on a French layout
// the key right of Tab gives the code of Q here but the word of 'a' there. Codes from 128 up are
// the keys sent with an 0xE0 prefix, numbered as in the script's held-key table: right Ctrl is 128
// + 0x1D = 157, left Ctrl 29.
int pc_scan_code(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_KP_ENTER: return 128 + 0x1C;
    case SDL_SCANCODE_RCTRL: return 128 + 0x1D;
    case SDL_SCANCODE_RALT: return 128 + 0x38;
    case SDL_SCANCODE_HOME: return 128 + 0x47;
    case SDL_SCANCODE_UP: return 128 + 0x48;
    case SDL_SCANCODE_PAGEUP: return 128 + 0x49;
    case SDL_SCANCODE_LEFT: return 128 + 0x4B;
    case SDL_SCANCODE_RIGHT: return 128 + 0x4D;
    case SDL_SCANCODE_END: return 128 + 0x4F;
    case SDL_SCANCODE_DOWN: return 128 + 0x50;
    case SDL_SCANCODE_PAGEDOWN: return 128 + 0x51;
    case SDL_SCANCODE_INSERT: return 128 + 0x52;
    case SDL_SCANCODE_DELETE: return 128 + 0x53;
    case SDL_SCANCODE_KP_DIVIDE: return 128 + 0x35;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    // The keypad shares its low seven bits with the cursor keys: 7 is 0x47, Home 128 + 0x47. Num
    // Lock plays no part.
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    default: break;
  }
  // SDL numbers F1 to F10 in one run, as the PC does, so F10 is 0x3B + 9 = 0x44; F11 and F12 lie
  // outside it and have cases above.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return 0x3B + (code - SDL_SCANCODE_F1);
  // A scan code tells the key's place, whatever the host's layout.
  char c = 0;
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) c = US_LETTERS[code - SDL_SCANCODE_A];
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) c = US_DIGITS[code - SDL_SCANCODE_1];
  if (code >= SDL_SCANCODE_MINUS && code <= SDL_SCANCODE_SLASH) c = US_PUNCTUATION[code - SDL_SCANCODE_MINUS];
  const PrintableKey* p = printable_key(c);
  // 0 means that the key has no PC scan code here.
  return p != nullptr ? p->scan : 0;
}
