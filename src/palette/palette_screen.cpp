// The palette editor's screen: the grid of cells with the frame of the
// drawing colour and the diagonals of the rainbow ends, two key lines and the
// components of the drawing colour.
#include <cstdio>
#include "gfx/primitives.h"
#include "palette/palette_editor.h"
#include "state/workspace.h"
#include "ui/font.h"

namespace {
constexpr int STATUS_Y = 190;

void draw_cell(int i) {
  const int x = PALETTE_CELL_WIDTH * (i % PALETTE_COLUMNS);
  const int y = PALETTE_CELL_HEIGHT * (i / PALETTE_COLUMNS);
  const int right = x + PALETTE_CELL_WIDTH - 1, bottom = y + PALETTE_CELL_HEIGHT - 1;
  fill_rect(x, y, right, bottom, static_cast<uint8_t>(i));
  if (i == edit.draw_colour) draw_palette_frame(x, y, right, bottom);
  if (i == edit.rainbow_first) {
    draw_line(x, y, right, bottom, edit.black_index, false);
    draw_line(x + 2, y + 2, x + 7, y + 22, edit.white_index, false);
  }
  if (i == edit.rainbow_last) {
    draw_line(x, bottom, right, y, edit.black_index, false);
    draw_line(x + 2, y + 22, x + 7, y + 2, edit.white_index, false);
  }
}
}  // namespace

uint8_t palette_entry_at(int x, int y) {
  const int entry = (y / PALETTE_CELL_HEIGHT) * PALETTE_COLUMNS + x / PALETTE_CELL_WIDTH;
  return static_cast<uint8_t>(((entry % 256) + 256) % 256);
}

void draw_palette_frame(int x0, int y0, int x1, int y1) {
  draw_rect(x0, y0, x1, y1, edit.black_index, false, false);
  const int dx = x1 >= x0 ? 1 : -1, dy = y1 >= y0 ? 1 : -1;
  draw_rect(x0 + dx, y0 + dy, x1 - dx, y1 - dy, edit.white_index, false, false);
}

void draw_palette_screen() {
  clear_work(edit.black_index);
  for (int i = 0; i < 256; ++i) draw_cell(i);
  draw_text(ui_font, 0, 0, "KEYS: ESC/+/-/NUMBERS/RET/SPACE");
  draw_text(ui_font, 0, ui_font.cell_height, "      -ALT-MOUSE/MOUSE/TAB");
  const uint8_t* colour = current_picture().palette.rgb + 3 * edit.draw_colour;
  char status[48];
  std::snprintf(status, sizeof status, "RED: %d GREEN: %d BLUE: %d", colour[0], colour[1], colour[2]);
  draw_text(ui_font, 0, STATUS_Y, status);
}
