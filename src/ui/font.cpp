// Bitmap fonts: cutting the glyphs out of a picture's grid of cells, and
// drawing strings with them, see-through or on black cells.
#include "ui/font.h"
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include "files/picture.h"
#include "gfx/primitives.h"
#include "state/workspace.h"

Font ui_font;
Font text_font;
char text_font_file[256];
char text_font_directory[1024];

namespace {
constexpr int GLYPH_COUNT = 96;

// The glyph a character code draws, or nullptr for codes outside 32-127.
const Block* glyph_of(const Font& font, uint8_t code) {
  if (code < 32 || code > 127) return nullptr;
  return &font.glyphs[code - 32];
}

void fill_cell(const Font& font, int x, int y) {
  draw_rect(x, y, x + font.cell_width - 1, y + font.cell_height - 1, 0, true, false);
}
}  // namespace

bool build_font(const char* file, int y0, int first, int w, int h, Font& font) {
  const int first_index = first != 0 ? first - 32 : 0;
  // The record keeps the cell size in bytes; a zero size would divide by zero
  // below, and a first character below 32 has no glyph to start at.
  if (first_index < 0 || w < 1 || w > 255 || h < 1 || h > 255) return false;
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> buffer(new_zeroed_buffer(PICTURE_BYTES), free_zeroed_buffer);
  if (buffer == nullptr) return false;
  std::string name = file;
  Palette palette;
  if (!load_picture(name.data(), buffer.get(), palette)) return false;

  uint8_t* const saved_target = screen.work_buffer;
  screen.work_buffer = buffer.get();
  font.cell_width = static_cast<uint8_t>(w);
  font.cell_height = static_cast<uint8_t>(h);
  // A cell wider than the screen still counts as one a row; it lies outside
  // the clip rectangle and leaves its glyph empty.
  const int cells_per_row = std::max(1, screen.work_width / w);
  for (int i = 0; i < GLYPH_COUNT - first_index; ++i) {
    const int k = i % cells_per_row, r = i / cells_per_row;
    get_block(k * w, y0 + r * h, (k + 1) * w - 1, y0 + (r + 1) * h - 1,
              font.glyphs[first_index + i]);
  }
  screen.work_buffer = saved_target;
  return true;
}

void draw_text(const Font& font, int x, int y, const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) {
    const Block* glyph = glyph_of(font, static_cast<uint8_t>(text[i]));
    if (glyph == nullptr) continue;
    put_block_scaled(x + i * font.cell_width, y, font.cell_width, font.cell_height, *glyph);
  }
}

void draw_text_boxed(const Font& font, int x, int y, const char* text) {
  // A font that was never built has no cells, and so no boxes either.
  if (font.cell_width == 0 || font.cell_height == 0) return;
  for (int i = 0; text[i] != '\0'; ++i) {
    const Block* glyph = glyph_of(font, static_cast<uint8_t>(text[i]));
    if (glyph == nullptr) continue;
    const int cell_x = x + i * font.cell_width;
    fill_cell(font, cell_x, y);
    put_block_scaled(cell_x, y, font.cell_width, font.cell_height, *glyph);
  }
}

void blank_cell(const Font& font, int x, int y) {
  if (font.cell_width == 0 || font.cell_height == 0) return;
  fill_cell(font, x, y);
}
