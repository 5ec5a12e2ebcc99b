// The tooltip line: the name of the icon under the pointer and its key.  A
// tooltip longer than the screen has room for right of the panel moves left
// so that its key shows; where it runs off the panel's tooltip line it gets
// a ground of that line's colour.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "app/commands.h"
#include "gfx/primitives.h"
#include "input/input.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/panel.h"

namespace {
// The name of a key that prints nothing (or prints as a blank), else nullptr.
const char* key_name(uint8_t character) {
  switch (character) {
    case 13:
      return "ENTER";
    case 27:
      return "ESC";
    case 9:
      return "TAB";
    case 8:
      return "BKSP";
    case 127:
      return "CTRL+BKSP";
    case 180:
      return "F12";  // the window gives 180 for F12
    case ' ':
      return "SPACE";
    default:
      return nullptr;
  }
}

// The last column of the artwork's tooltip line, counted from the panel corner.
int tooltip_line_end(uint8_t ground) {
  const Block& art = panel.panel_block;
  if (art.pixels == nullptr || TOOLTIP_Y >= art.height) return TOOLTIP_X - 1;
  int x = TOOLTIP_X;
  while (x < art.width && art.pixels[static_cast<size_t>(TOOLTIP_Y) * art.width + x] == ground) ++x;
  return x - 1;
}

// The line's colour behind the text where the text leaves the line.
void ground_beyond_line(int x, int y, int width) {
  const uint8_t ground = tooltip_ground();
  if (ground == 0 || ui_font.cell_height == 0) return;
  const int line_left = panel.panel_x + TOOLTIP_X, line_right = panel.panel_x + tooltip_line_end(ground);
  if (x >= line_left && x + width - 1 <= line_right) return;
  const uint8_t* colours = panel_colours();
  draw_rect(x, y, x + width - 1, y + ui_font.cell_height - 1, colours != nullptr ? colours[ground] : ground,
            true, false);
}
}  // namespace

void tooltip_text(uint8_t character, char* text, int size) {
  const Command* command = find_command(character);
  const char* name = command != nullptr ? command->name : "";
  const char* key = key_name(character);
  if (key != nullptr) {
    std::snprintf(text, static_cast<size_t>(size), "%s/KEY: %s", name, key);
  } else {
    std::snprintf(text, static_cast<size_t>(size), "%s/KEY: %c", name, static_cast<char>(character));
  }
}

int tooltip_x(int width) {
  const int x = panel.panel_x + TOOLTIP_X;
  if (x + width <= screen.work_width) return x;
  return std::max(0, screen.work_width - width);
}

void draw_tooltip() {
  int column = 0, row = 0;
  if (!icon_at(input.pointer_x - panel.panel_x, input.pointer_y - panel.panel_y, column, row)) return;
  const uint8_t character = icon_keys[column + ICON_COLUMNS * row];
  if (character == 255) return;
  char text[64];
  tooltip_text(character, text, sizeof text);
  const int width = static_cast<int>(std::strlen(text)) * ui_font.cell_width;
  const int x = tooltip_x(width), y = panel.panel_y + TOOLTIP_Y;
  ground_beyond_line(x, y, width);
  draw_text(ui_font, x, y, text, panel_text_colours());
}
