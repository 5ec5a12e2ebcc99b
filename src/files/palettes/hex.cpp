// .HEX palettes: one colour per line as six hexadecimal digits RRGGBB (an
// optional "#" before them), blank lines skipped; any other line refuses the
// file.
#include <cstdio>
#include <string>
#include "files/palettes/palette_formats.h"
#include "files/palettes/palette_text.h"

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits at p as one byte, or -1.
int hex_byte(const char* p) {
  const int high = hex_digit(p[0]);
  const int low = high < 0 ? -1 : hex_digit(p[1]);
  return low < 0 ? -1 : high * 16 + low;
}
}  // namespace

ReadResult read_hex(FileReader& in, PaletteColours& out) {
  out = PaletteColours{};
  TextLines text{&in};
  char line[PALETTE_LINE_BYTES];
  while (next_line(text, line)) {
    const char* p = skip_blanks(line);
    if (*p == '\0') continue;
    if (*p == '#') ++p;
    int rgb[3] = {-1, -1, -1};
    for (int k = 0; k < 3 && (k == 0 || rgb[k - 1] >= 0); ++k) rgb[k] = hex_byte(p + 2 * k);
    if (rgb[2] < 0 || !blank_line(p + 6)) return refuse("line %d: not RRGGBB (6 hex digits)", text.number);
    if (!add_colour(out, rgb[0], rgb[1], rgb[2])) return more_than_256(out);
  }
  return end_of_text(text, out);
}

bool write_hex(DosFile* file, const Palette& palette, const char*) {
  return write_entry_lines(file, "", palette, [](std::string& text, int r, int g, int b, int) {
    char line[8];
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", r, g, b);
    text += line;
  });
}
