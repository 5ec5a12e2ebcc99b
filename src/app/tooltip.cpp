// The tooltip line: the name of the icon under the pointer and its key,
// kept inside the panel's frame.  A tooltip too long for the line drops the
// "KEY: " before its key; one still too long has its name cut at a blank.
#include <cstdio>
#include <cstring>
#include <string>
#include "app/commands.h"
#include "input/input.h"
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

constexpr char CUT_MARK[] = "..";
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

std::string fitted_tooltip(uint8_t character, size_t n) {
  char text[64];
  tooltip_text(character, text, sizeof text);
  std::string full = text;
  if (full.size() <= n) return full;
  const size_t slash = full.rfind("/KEY: ");
  if (slash == std::string::npos) return full.substr(0, n);
  std::string name = full.substr(0, slash);
  const std::string key = "/" + full.substr(slash + 6);
  if (name.size() + key.size() <= n) return name + key;
  if (key.size() + sizeof CUT_MARK - 1 >= n) return (name + key).substr(0, n);
  // The name up to a blank that leaves room for the mark and the key.
  const size_t room = n - key.size() - (sizeof CUT_MARK - 1);
  const size_t blank = name.rfind(' ', room);
  name.resize(blank != std::string::npos && blank > 0 ? blank : room);
  return name + CUT_MARK + key;
}

void draw_tooltip() {
  int column = 0, row = 0;
  if (!icon_at(input.pointer_x - panel.panel_x, input.pointer_y - panel.panel_y, column, row)) return;
  const uint8_t character = icon_keys[column + ICON_COLUMNS * row];
  if (character == 255 || ui_font.cell_width == 0) return;
  const std::string text = fitted_tooltip(character, static_cast<size_t>(tooltip_room() / ui_font.cell_width));
  draw_text(ui_font, panel.panel_x + TOOLTIP_X, panel.panel_y + TOOLTIP_Y, text.c_str(), panel_text_colours());
}
