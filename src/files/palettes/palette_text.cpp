// Lines and numbers of the text palette formats.
#include "files/palettes/palette_text.h"

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool next_line(TextLines& text, char line[PALETTE_LINE_BYTES]) {
  FileReader& in = *text.in;
  size_t n = 0;
  bool any = false;  // a character or a line end was taken
  while (true) {
    if (text.bytes >= MAX_PALETTE_TEXT_BYTES) {
      text.too_long = true;
      return false;
    }
    uint8_t c = 0;
    if (read_bytes(in, &c, 1) != 1) break;
    ++text.bytes;
    // The LF of a CR LF pair arrives in the call after the one its CR ended, and is dropped here
    // with `any` still false, so a file ending in CR LF gives no extra empty line.
    if (text.after_cr) {
      text.after_cr = false;
      if (c == '\n') continue;
    }
    if (c == '\n' || c == '\r') {
      text.after_cr = c == '\r';
      any = true;
      break;
    }
    any = true;
    // Characters beyond the buffer are read but dropped; a zero byte becomes '?' so that it cannot
    // cut the string short.
    if (n + 1 < PALETTE_LINE_BYTES) line[n++] = c == 0 ? '?' : static_cast<char>(c);
  }
  line[n] = '\0';
  if (!any) return false;
  ++text.number;
  return true;
}

const char* skip_blanks(const char* p) {
  while (is_blank(*p)) ++p;
  return p;
}

bool blank_line(const char* line) { return *skip_blanks(line) == '\0'; }

// p and value change only on success. Leading zeros count as digits: with digits 3, "0255" is
// refused.
bool read_decimal(const char*& p, int digits, int max, int& value) {
  const char* q = skip_blanks(p);
  if (!is_digit(*q)) return false;
  long v = 0;
  int n = 0;
  for (; is_digit(*q); ++q) {
    if (++n > digits) return false;
    v = v * 10 + (*q - '0');
  }
  if (v > max) return false;
  value = static_cast<int>(v);
  p = q;
  return true;
}

bool read_rgb_line(const char* line, int& r, int& g, int& b) {
  const char* p = line;
  if (!read_decimal(p, 3, 255, r) || !is_blank(*p)) return false;
  if (!read_decimal(p, 3, 255, g) || !is_blank(*p)) return false;
  if (!read_decimal(p, 3, 255, b)) return false;
  // Text may follow blue only after a blank: "1 2 3 Red" passes, "1 2 3Red" does not.
  return *p == '\0' || is_blank(*p);
}

bool line_is(const char* line, const char* text) {
  // Each test needs the one before it, so a short line is not read past its terminator.
  if (line[0] == '\xEF' && line[1] == '\xBB' && line[2] == '\xBF') line += 3;
  while (*text != '\0' && *line == *text) ++line, ++text;
  return *text == '\0' && blank_line(line);
}

ReadResult end_of_text(const TextLines& text, const PaletteColours& out) {
  // next_line also returns false at the size limit, so this refuses even when colours were
  // collected.
  if (text.too_long) return refuse("more than %ld MiB of text", MAX_PALETTE_TEXT_BYTES >> 20);
  if (out.count == 0) return refuse("no colours");
  return {};
}
