// Numeric prompts in the panel's tooltip line.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include "ui/font.h"
#include "ui/panel.h"

namespace {
constexpr int PROMPT_X = TOOLTIP_X, PROMPT_Y = TOOLTIP_Y;
constexpr int MAX_PROMPT_BUFFER = 80;  // the longest line a prompt takes
}  // namespace

int parse_number(const char* text) {
  while (*text == ' ') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  // Saturates instead of overflowing: a line holds up to 79 digits.
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

bool prompt_answer(int at, int y, int right, int& number, int buffer_size, const TextColours* colours) {
  const int cell = std::max(1, static_cast<int>(ui_font.cell_width));
  draw_text_boxed(ui_font, at, y, " ", colours);
  // The answer ends where the line does: as many characters as fit.
  const int fit = (right + 1 - at) / cell;
  char buffer[MAX_PROMPT_BUFFER];
  const int size = std::clamp(std::min(buffer_size, fit + 1), 2, MAX_PROMPT_BUFFER);
  // Esc, or Enter on an empty line, is no answer; anything typed is read as
  // a number, so "0" still means 0.
  if (!input_line(ui_font, at, y, buffer, size, colours) || buffer[0] == '\0') return false;
  number = parse_number(buffer);
  return true;
}

bool prompt_number(const char* prompt, int& number, int buffer_size) {
  draw_panel();
  const int x = panel.panel_x + PROMPT_X, y = panel.panel_y + PROMPT_Y;
  const TextColours* colours = panel_text_colours();
  draw_text(ui_font, x, y, prompt, colours);
  const int at = x + static_cast<int>(std::strlen(prompt)) * ui_font.cell_width;
  return prompt_answer(at, y, x + tooltip_room() - 1, number, buffer_size, colours);
}
