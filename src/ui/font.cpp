// Bitmap fonts: cutting the glyphs out of a picture's grid of cells, and
// drawing strings with them, see-through or on black cells.
#include "ui/font.h"
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include "files/picture/picture.h"
#include "gfx/primitives.h"
#include "machine/pc/records.h"
#include "state/workspace.h"

PIXORRA_RECORD(program, Font, ui_font);
PIXORRA_RECORD(program, Font, text_font);
PIXORRA_RECORD(program, FontFileName, text_font_file);
PIXORRA_RECORD(program, FontDirectory, text_font_directory);

namespace {
constexpr int GLYPH_COUNT = 96;
constexpr int MAX_CELL = 32767;

// The glyph a character code draws, or nullptr for codes outside 32-127.
const Block* glyph_of(const Font& font, uint8_t code) {
  if (code < 32 || code > 127) return nullptr;
  return &font.glyphs[code - 32];
}

void fill_cell(const Font& font, int x, int y, const TextColours* colours) {
  const uint8_t box = colours != nullptr ? colours->box : 0;
  draw_rect(x, y, x + font.cell_width - 1, y + font.cell_height - 1, box, true, false);
}

const uint8_t* glyph_colours(const TextColours* colours) {
  return colours != nullptr ? colours->map : nullptr;
}
}  // namespace

bool build_font(const char* file, int y0, int first, int w, int h, Font& font) {
  const int first_index = first != 0 ? first - 32 : 0;
  // A zero size would divide by zero below, a first character below 32 has
  // no glyph to start at, and cells beyond the 16-bit coordinates of the
  // block puts lie off any screen.
  if (first_index < 0 || w < 1 || w > MAX_CELL || h < 1 || h > MAX_CELL) return false;
  // The glyphs are cut inside the screen: a buffer of the screen's size is
  // all the picture needs (and all a load then writes).
  const size_t visible = static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height);
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> buffer(new_zeroed_buffer(visible), free_zeroed_buffer);
  if (buffer == nullptr) return false;
  std::string name = file;
  Palette palette;
  if (!load_picture_sized(name.data(), buffer.get(), visible, palette)) return false;

  uint8_t* const saved_target = screen.work_buffer;
  screen.work_buffer = buffer.get();
  // The record keeps the low 8 bits of the size; the glyphs are cut at the
  // full size and drawn stretched or shrunk to the kept one.
  font.cell_width = static_cast<uint8_t>(w & 0xFF);
  font.cell_height = static_cast<uint8_t>(h & 0xFF);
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

void draw_text(const Font& font, int x, int y, const char* text, const TextColours* colours) {
  for (int i = 0; text[i] != '\0'; ++i) {
    const Block* glyph = glyph_of(font, static_cast<uint8_t>(text[i]));
    if (glyph == nullptr) continue;
    put_block_scaled(x + i * font.cell_width, y, font.cell_width, font.cell_height, *glyph,
                     glyph_colours(colours));
  }
}

void draw_text_boxed(const Font& font, int x, int y, const char* text, const TextColours* colours) {
  // A font that was never built has no cells, and so no boxes either.
  if (font.cell_width == 0 || font.cell_height == 0) return;
  for (int i = 0; text[i] != '\0'; ++i) {
    const Block* glyph = glyph_of(font, static_cast<uint8_t>(text[i]));
    if (glyph == nullptr) continue;
    const int cell_x = x + i * font.cell_width;
    fill_cell(font, cell_x, y, colours);
    put_block_scaled(cell_x, y, font.cell_width, font.cell_height, *glyph, glyph_colours(colours));
  }
}

void blank_cell(const Font& font, int x, int y, const TextColours* colours) {
  if (font.cell_width == 0 || font.cell_height == 0) return;
  fill_cell(font, x, y, colours);
}
