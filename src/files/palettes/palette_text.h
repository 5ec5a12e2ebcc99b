// The text palette formats' lines: read one at a time into a buffer of the
// caller's size (a longer line is cut, the rest of it skipped), ended by
// "\n", "\r\n" or "\r", and the numbers on them; and written, one per entry.
#pragma once
#include <cstddef>
#include <string>
#include "files/lookup/file_reader.h"
#include "files/palettes/palette_formats.h"

// No palette needs more text than this before its last colour: a file that
// goes on longer is refused rather than read to its end.
constexpr long MAX_PALETTE_TEXT_BYTES = long{4} << 20;
// The longest line kept; a colour's name beyond it is not needed.
constexpr size_t PALETTE_LINE_BYTES = 256;

struct TextLines {
  FileReader* in;
  int number = 0;         // the line last read, from 1
  long bytes = 0;         // read so far
  bool after_cr = false;  // the last line ended in "\r": a "\n" next belongs to it
  bool too_long = false;  // stopped at MAX_PALETTE_TEXT_BYTES
};

// The next line without its end (a NUL byte in it as "?"); false when the
// file is used up (or too long).
bool next_line(TextLines& text, char line[PALETTE_LINE_BYTES]);
// The line without the blanks (spaces, tabs) at its start.
const char* skip_blanks(const char* p);
// Whether the line holds nothing but blanks.
bool blank_line(const char* line);
// A decimal number of at most `digits` digits at p (after blanks), at most
// max; p moves past it.  False when there is none or it is too big.
bool read_decimal(const char*& p, int digits, int max, int& value);
// Three numbers 0-255 at the start of the line, each after blanks, and then
// the end of the line or a blank (a name or anything else may follow).
bool read_rgb_line(const char* line, int& r, int& g, int& b);
// Whether the line is the given text, but for a UTF-8 byte-order mark before
// it and blanks after it.
bool line_is(const char* line, const char* text);
// The outcome of a text format whose colours ran to the end of the file: no
// colours, a file too long, or all of them read.
ReadResult end_of_text(const TextLines& text, const PaletteColours& out);

// Writes text and after it one line per entry, which line(text, r, g, b, i)
// appends from entry i's components widened to 8 bits; true when every byte
// was written.
template <typename Line>
bool write_entry_lines(DosFile* file, std::string text, const Palette& palette, Line line) {
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    const uint8_t* c = palette.rgb + 3 * i;
    line(text, widen_component(c[0]), widen_component(c[1]), widen_component(c[2]), i);
  }
  return write_bytes(file, text.data(), text.size());
}
