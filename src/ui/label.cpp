// Labels: ui_font's glyphs recoloured by the brightness their indices have in
// the menu palette (the palette the font was drawn in): bright pixels are
// ink, dark ones shadow.
#include "ui/label.h"
#include <cstring>
#include "gfx/primitives.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/panel.h"

namespace {
constexpr int INK_BRIGHTNESS = 32;  // half of the 6-bit range

// The table that turns ui_font's glyph pixels into `light` ink and `dark` shadow.
void ink_colours(uint8_t light, uint8_t dark, uint8_t map[256]) {
  for (int i = 0; i < 256; ++i) {
    map[i] = brightness(workspace.menu_palette, i) >= INK_BRIGHTNESS ? light : dark;
  }
}
}  // namespace

int text_width(const char* text) { return static_cast<int>(std::strlen(text)) * ui_font.cell_width; }

const TextColours* label_colours(uint8_t light, uint8_t dark) {
  static uint8_t map[256];
  static TextColours colours;
  ink_colours(light, dark, map);
  colours = TextColours{map, dark};
  return &colours;
}

void draw_label(int x, int y, const char* text, uint8_t light, uint8_t dark) {
  draw_text_boxed(ui_font, x, y, text, label_colours(light, dark));
}

void draw_label_in(int x, int y, const char* text, const Palette& palette) {
  draw_label(x, y, text, lightest_entry(palette), darkest_entry(palette));
}

void draw_picture_label(int x, int y, const char* text) {
  draw_label(x, y, text, edit.white_index, darkest_entry(current_picture().palette));
}

void draw_picture_cursor() {
  uint8_t map[256];
  ink_colours(edit.white_index, darkest_entry(current_picture().palette), map);
  draw_cursor(map);
}
