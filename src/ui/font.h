// Bitmap fonts cut out of pictures, and drawing text with them.
#pragma once
#include <cstdint>
#include "gfx/block.h"

struct Font {
  uint8_t cell_width = 0;
  uint8_t cell_height = 0;
  Block glyphs[96];  // glyph k is the character 32 + k
};

extern Font ui_font;
extern Font text_font;
using FontFileName = char[256];
using FontDirectory = char[1024];
extern FontFileName text_font_file;
extern FontDirectory text_font_directory;

// Text drawn in other colours than the glyphs have: every glyph pixel goes
// through `map` (256 entries), and the boxed forms fill their cells with
// `box` instead of colour 0.  nullptr where a TextColours is asked for means
// the glyphs' own colours.
struct TextColours {
  const uint8_t* map;
  uint8_t box;
};

// Cuts the font's glyphs out of a picture file; false when it cannot be loaded.
bool build_font(const char* file, int y0, int first, int w, int h, Font& font);
// Draws the string with colour 0 see-through.
void draw_text(const Font& font, int x, int y, const char* text, const TextColours* colours = nullptr);
// Draws each character 32-127 on a cell filled with colour 0.
void draw_text_boxed(const Font& font, int x, int y, const char* text,
                     const TextColours* colours = nullptr);
// One line of typed input into buffer (size bytes, at most size - 1
// characters): true when Enter ends it, false (buffer empty) when Esc cancels it.
bool input_line(const Font& font, int x, int y, char* buffer, int size,
                const TextColours* colours = nullptr);
// Fills one character cell at (x, y) with colour 0.
void blank_cell(const Font& font, int x, int y, const TextColours* colours = nullptr);
