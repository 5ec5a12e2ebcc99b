// Making text safe for a terminal, one UTF-8 sequence at a time.
#include "machine/dos/printable.h"
#include <cstdint>
#include <cstdio>

namespace {
// The length of the well-formed UTF-8 sequence at s[i] of a printable
// character from U+00A0 on (shortest form, no surrogates, at most U+10FFFF,
// none of the invisible marks of direction); 0 for anything else.
size_t printable_sequence(const std::string& s, size_t i) {
  const uint8_t lead = static_cast<uint8_t>(s[i]);
  const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (n == 0 || lead > 0xF4 || i + n > s.size()) return 0;
  uint32_t code = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const uint8_t c = static_cast<uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  static const uint32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < LEAST[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0xA0) return 0;
  // The marks that turn the direction of the text around it, or hide in it.
  const bool format = (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
                      (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
  return format ? 0 : n;
}
}  // namespace

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c >= 32 && c < 127) {
      out += text[i++];
      continue;
    }
    const size_t n = c >= 0x80 ? printable_sequence(text, i) : 0;
    if (n > 0) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", c);
    out += code;
    ++i;
  }
  return out;
}
