// The tooltip line: the name of the icon under the pointer and its key.
#include <cstdio>
#include "app/commands.h"
#include "input/input.h"
#include "ui/font.h"
#include "ui/panel.h"

namespace {
constexpr int TOOLTIP_X = 10, TOOLTIP_Y = 79;
}  // namespace

void tooltip_text(uint8_t character, char* text, int size) {
  const Command* command = find_command(character);
  std::snprintf(text, static_cast<size_t>(size), "%s/KEY: %c",
                command != nullptr ? command->name : "", static_cast<char>(character));
}

void draw_tooltip() {
  int column = 0, row = 0;
  if (!icon_at(input.pointer_x - panel.panel_x, input.pointer_y - panel.panel_y, column, row)) return;
  const uint8_t character = icon_keys[column + ICON_COLUMNS * row];
  if (character == 255) return;
  char text[64];
  tooltip_text(character, text, sizeof text);
  draw_text(ui_font, panel.panel_x + TOOLTIP_X, panel.panel_y + TOOLTIP_Y, text);
}
