// GIMP palettes.  After the "GIMP Palette" line come Name: and Columns:
// lines, comments and blank lines, and one colour per line: red, green and
// blue in decimal, then a name if any.  Any other line refuses the file, so
// that a damaged one never changes a palette in part.
#include <cstdio>
#include <cstring>
#include <string>
#include "files/palettes/palette_formats.h"
#include "files/palettes/palette_text.h"

namespace {
bool starts_with(const char* p, const char* text) { return std::strncmp(p, text, std::strlen(text)) == 0; }
}  // namespace

ReadResult read_gpl(FileReader& in, PaletteColours& out) {
  out = PaletteColours{};
  TextLines text{&in};
  char line[PALETTE_LINE_BYTES];
  if (!next_line(text, line) || !line_is(line, "GIMP Palette")) {
    return refuse("no \"GIMP Palette\" line");
  }
  while (next_line(text, line)) {
    const char* p = skip_blanks(line);
    if (*p == '\0' || *p == '#' || starts_with(p, "Name:") || starts_with(p, "Columns:")) continue;
    int r = 0, g = 0, b = 0;
    if (!read_rgb_line(line, r, g, b)) return refuse("line %d: not R G B (0-255 each)", text.number);
    if (!add_colour(out, r, g, b)) return more_than_256(out);
  }
  return end_of_text(text, out);
}

bool write_gpl(DosFile* file, const Palette& palette, const char* title) {
  std::string head = "GIMP Palette\nName: ";
  for (const char* c = title; *c != '\0'; ++c) head += *c >= 32 && *c < 127 ? *c : '?';
  head += "\nColumns: 16\n#\n";
  return write_entry_lines(file, head, palette, [](std::string& text, int r, int g, int b, int i) {
    char line[48];
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", r, g, b, i);
    text += line;
  });
}
