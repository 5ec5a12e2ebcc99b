// The printable keys of a US PC keyboard (see key_codes.h).
#include "machine/pc/key_codes.h"

namespace {
// Finds keys by linear search of one constant table, where an entry pairs a key's unshifted and
// shifted characters with its scan code; both lookups below read it.
const PrintableKey PRINTABLE[] = {
    {'1', '!', 0x02},  {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05},  {'5', '%', 0x06},
    {'6', '^', 0x07},  {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A},  {'0', ')', 0x0B},
    {'-', '_', 0x0C},  {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11},  {'e', 'E', 0x12},
    {'r', 'R', 0x13},  {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16},  {'i', 'I', 0x17},
    {'o', 'O', 0x18},  {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B},  {'a', 'A', 0x1E},
    {'s', 'S', 0x1F},  {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22},  {'h', 'H', 0x23},
    {'j', 'J', 0x24},  {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27},  {'\'', '"', 0x28},
    {'`', '~', 0x29},  {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D},  {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32},  {',', '<', 0x33},
    {'.', '>', 0x34},  {'/', '?', 0x35},  {' ', ' ', 0x39},
};
}  // namespace

const PrintableKey* printable_key(char c) {
  for (const PrintableKey& p : PRINTABLE) {
    // Only the unshifted character is compared, so 'A' and '!' give nullptr; the pointer returned
    // is into the static table and is not the caller's to free.
    if (p.plain == c) return &p;
  }
  return nullptr;
}

uint16_t bios_word_of_character(int c) {
  if (c < 32 || c > 126) return 0;
  for (const PrintableKey& p : PRINTABLE) {
    // The shift binds tighter than the or: 'a' gives 0x1E61 and 'A' 0x1E41, one scan code with
    // different low bytes.
    if (p.plain == c || p.shifted == c) return static_cast<uint16_t>(p.scan << 8 | c);
  }
  return 0;
}
