// JASC-PAL text palettes: "JASC-PAL", the version "0100", the number of
// colours, then one "R G B" line per colour.  A file with fewer colour lines
// than its count is refused as cut off; of a count above 256 the first 256
// colours are taken.
#include <algorithm>
#include <cstdio>
#include <string>
#include "files/palettes/palette_formats.h"
#include "files/palettes/palette_text.h"

namespace {
constexpr int COUNT_DIGITS = 9;
constexpr int MAX_COUNT = 999999999;
}  // namespace

ReadResult read_jasc_pal(FileReader& in, PaletteColours& out) {
  out = PaletteColours{};
  TextLines text{&in};
  char line[PALETTE_LINE_BYTES];
  if (!next_line(text, line) || !line_is(line, "JASC-PAL")) return refuse("not a JASC-PAL palette");
  if (!next_line(text, line) || !line_is(line, "0100")) return refuse("JASC-PAL of a version other than 0100");
  int count = 0;
  const char* p = line;
  if (!next_line(text, line) || !read_decimal(p, COUNT_DIGITS, MAX_COUNT, count) || !blank_line(p)) {
    return refuse("line 3: no number of colours");
  }
  if (count == 0) return refuse("no colours");
  const int wanted = std::min(count, PALETTE_ENTRIES);
  while (out.count < wanted) {
    if (!next_line(text, line)) {
      if (text.too_long) return end_of_text(text, out);
      return refuse("cut off: %d of %d colours", out.count, count);
    }
    if (blank_line(line)) continue;
    int r = 0, g = 0, b = 0;
    if (!read_rgb_line(line, r, g, b)) return refuse("line %d: not R G B (0-255 each)", text.number);
    add_colour(out, r, g, b);
  }
  if (count > PALETTE_ENTRIES) return partial("%d colours: the first 256 taken", count);
  return {};
}

bool write_jasc_pal(DosFile* file, const Palette& palette, const char*) {
  return write_entry_lines(file, "JASC-PAL\r\n0100\r\n256\r\n", palette,
                           [](std::string& text, int r, int g, int b, int) {
                             char line[24];
                             std::snprintf(line, sizeof line, "%d %d %d\r\n", r, g, b);
                             text += line;
                           });
}
