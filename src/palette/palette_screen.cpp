// The palette editor's screen: the grid of cells with the frame of the
// drawing colour and the diagonals of the rainbow ends, the key lines, and
// the number and components of the drawing colour.  The text is drawn in
// white_index on boxes of the palette's darkest entry, whatever colours the
// font's own indices and the cells under the text have in the palette edited.
#include <cstdio>
#include "gfx/primitives.h"
#include "input/input.h"
#include "palette/palette_editor.h"
#include "palette/palette_files.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/label.h"

namespace {
constexpr int STATUS_Y = 190;
constexpr int GRID_RIGHT = PALETTE_COLUMNS * PALETTE_CELL_WIDTH;  // 320
constexpr int HELP_X = GRID_RIGHT + 8;  // right of the grid, where the wide modes have room

// What the keys and clicks do: beside the grid in the 640-wide modes, in
// one line above the status line in 320 x 200.
const char* const HELP_LINES[] = {
    "7 8 9: RED GREEN BLUE UP",
    "4 5 6: RED GREEN BLUE ZERO",
    "1 2 3: RED GREEN BLUE DOWN",
    "RETURN: RAMP BETWEEN THE ENDS",
    "TAB: COMPACT THE PALETTE",
    "C: THE RAMP ENDS CYCLE (RATE ASKED)",
    "L/S: LOAD/SAVE A PALETTE FILE",
    "ALT+LEFT/RIGHT CLICK: RAMP ENDS",
    "HOLD LEFT AND MOVE: COPY CELLS",
    "ESC/SPACE/RIGHT BUTTON: DONE",
};
constexpr char SHORT_HELP[] = "789 UP/456 ZERO/123 DOWN: R,G,B";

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
  draw_cycle_strip();
  const Palette& palette = current_picture().palette;
  const uint8_t light = edit.white_index, dark = darkest_entry(palette);
  const int h = ui_font.cell_height;
  draw_label(0, 0, "KEYS: ESC/+/-/NUMBERS/RET/SPACE", light, dark);
  draw_label(6 * ui_font.cell_width, h, "-ALT-MOUSE/MOUSE/TAB/C/L/S", light, dark);  // under "ESC"
  if (screen.work_width > GRID_RIGHT) {
    int y = 0;
    for (const char* line : HELP_LINES) {
      draw_label(HELP_X, y, line, light, dark);
      y += h;
    }
    char pointed[32];
    std::snprintf(pointed, sizeof pointed, "UNDER THE POINTER: NR %d",
                  palette_entry_at(input.pointer_x, input.pointer_y));
    draw_label(HELP_X, STATUS_Y, pointed, light, dark);
  } else {
    draw_label(0, STATUS_Y - h, SHORT_HELP, light, dark);
  }
  draw_palette_file_message();
  const uint8_t* colour = palette.rgb + 3 * edit.draw_colour;
  char status[48];
  std::snprintf(status, sizeof status, "NR %d  RED %d GREEN %d BLUE %d", edit.draw_colour, colour[0],
                colour[1], colour[2]);
  draw_label(0, STATUS_Y, status, light, dark);
}
