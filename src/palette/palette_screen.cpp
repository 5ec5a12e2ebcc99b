// The palette editor's screen: the grid of cells with the frame of the
// drawing colour and the diagonals of the rainbow ends, the key lines, and
// the number and components of the drawing colour.  Where the screen has
// room (the 640-wide modes) the text goes below and beside the grid, so
// that it covers no cell; in 320 x 200 it lies over the grid's first and
// last rows.  The text is drawn in white_index on boxes of the palette's
// darkest entry, whatever colours the font's own indices and the cells
// under the text have in the palette edited.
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
constexpr int GRID_RIGHT = PALETTE_COLUMNS * PALETTE_CELL_WIDTH;  // 320
constexpr int GRID_BOTTOM = 8 * PALETTE_CELL_HEIGHT;              // 200
// The status line: in 320 x 200 over the last row, in the wide modes the
// first line below the grid.
constexpr int STATUS_Y = 190;
constexpr int BELOW_Y = GRID_BOTTOM + 4;
constexpr int HELP_X = GRID_RIGHT + 8;  // right of the grid, where the wide modes have room

// The key line, in two parts; the second starts under "ESC".
constexpr char KEY_LINE[] = "KEYS: ESC/+/-/NUMBERS/RET/SPACE";
constexpr char KEY_LINE_MORE[] = "-ALT-MOUSE/MOUSE/TAB/C/L/S";
constexpr int KEY_LINE_MORE_COLUMN = 6;

bool room_below() { return screen.work_height > GRID_BOTTOM; }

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
  const int status_y = room_below() ? BELOW_Y : STATUS_Y;
  const int keys_y = room_below() ? BELOW_Y + 2 * h : 0;
  draw_label(0, keys_y, KEY_LINE, light, dark);
  draw_label(KEY_LINE_MORE_COLUMN * ui_font.cell_width, keys_y + h, KEY_LINE_MORE, light, dark);
  if (screen.work_width > GRID_RIGHT) {
    int y = 0;
    for (const char* line : HELP_LINES) {
      draw_label(HELP_X, y, line, light, dark);
      y += h;
    }
    // Only a cell is under the pointer; beside and below the grid, none.
    if (input.pointer_x < GRID_RIGHT && input.pointer_y < GRID_BOTTOM) {
      char pointed[32];
      std::snprintf(pointed, sizeof pointed, "UNDER THE POINTER: NR %d",
                    palette_entry_at(input.pointer_x, input.pointer_y));
      draw_label(HELP_X, status_y, pointed, light, dark);
    }
  }
  if (!room_below()) draw_label(0, STATUS_Y - h, SHORT_HELP, light, dark);
  draw_palette_file_message();
  const uint8_t* colour = palette.rgb + 3 * edit.draw_colour;
  char status[48];
  std::snprintf(status, sizeof status, "NR %d  RED %d GREEN %d BLUE %d", edit.draw_colour, colour[0],
                colour[1], colour[2]);
  draw_label(0, status_y, status, light, dark);
}

int palette_prompt_y() { return room_below() ? BELOW_Y + 5 * ui_font.cell_height : STATUS_Y; }

int palette_message_y() {
  return room_below() ? BELOW_Y + 7 * ui_font.cell_height : STATUS_Y - 2 * ui_font.cell_height;
}
