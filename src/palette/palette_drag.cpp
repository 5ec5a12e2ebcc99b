// Dragging palette cells: a press held for 250 ms selects a run of entries
// from the clicked one, read as a rectangle of the grid; releasing picks the
// run up, and the next left press drops it where the pointer stands.
#include "gfx/primitives.h"
#include "input/input.h"
#include "palette/palette_editor.h"
#include "state/workspace.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr int HOLD_MS = 250;

// The selection from s: rows 0 ... R and columns 0 ... C (empty when either is negative).
struct Selection {
  int s, rows, columns;
};

int cell_x(int i) { return PALETTE_CELL_WIDTH * (i % PALETTE_COLUMNS); }
int cell_y(int i) { return PALETTE_CELL_HEIGHT * (i / PALETTE_COLUMNS); }

void show_selecting(int s) {
  const int end = palette_editor.pick_end;
  draw_palette_screen();
  draw_palette_frame(cell_x(s), cell_y(s), cell_x(end) + PALETTE_CELL_WIDTH - 1,
                     cell_y(end) + PALETTE_CELL_HEIGHT - 1);
  draw_picture_cursor();
  present();
}

void show_carrying(const Selection& run) {
  const int x = input.pointer_x, y = input.pointer_y;
  draw_palette_screen();
  for (int r = 0; r <= run.rows; ++r) {
    for (int c = 0; c <= run.columns; ++c) {
      const int left = x + PALETTE_CELL_WIDTH * c, top = y + PALETTE_CELL_HEIGHT * r;
      fill_rect(left, top, left + PALETTE_CELL_WIDTH - 1, top + PALETTE_CELL_HEIGHT - 1,
                static_cast<uint8_t>(run.s + PALETTE_COLUMNS * r + c));
    }
  }
  draw_palette_frame(x, y, x + PALETTE_CELL_WIDTH * run.columns + PALETTE_CELL_WIDTH - 1,
                     y + PALETTE_CELL_HEIGHT * run.rows + PALETTE_CELL_HEIGHT - 1);
  draw_picture_cursor();
  present();
}

// Copies entry by entry in reading order, so an overlapping destination may
// be read again as a source; destinations past entry 255 are skipped.
void drop(const Selection& run) {
  uint8_t* rgb = current_picture().palette.rgb;
  const int row = input.pointer_y / PALETTE_CELL_HEIGHT;
  const int column = input.pointer_x / PALETTE_CELL_WIDTH;
  for (int r = 0; r <= run.rows; ++r) {
    for (int c = 0; c <= run.columns; ++c) {
      const int t = (row + r) * PALETTE_COLUMNS + column + c;
      if (t >= 256) continue;
      const int from = run.s + PALETTE_COLUMNS * r + c;  // never past pick_end
      for (int k = 0; k < 3; ++k) rgb[3 * t + k] = rgb[3 * from + k];
    }
  }
}
}  // namespace

void drag_palette_cells() {
  const int s = edit.draw_colour;
  delay_ms(HOLD_MS);
  poll_mouse();
  if ((input.pointer_buttons & 1) == 0) return;
  while (input.pointer_buttons == 1) {
    poll_mouse();
    palette_editor.pick_end = palette_entry_at(input.pointer_x, input.pointer_y);
    show_selecting(s);
  }
  const int d = palette_editor.pick_end - s;
  const Selection run{s, d / PALETTE_COLUMNS, d % PALETTE_COLUMNS};
  while (input.pointer_buttons == 0) {
    poll_mouse();
    show_carrying(run);
  }
  if (input.pointer_buttons == 1) drop(run);
  find_black_white(current_picture().palette);
  set_palette(current_picture().palette);
}
