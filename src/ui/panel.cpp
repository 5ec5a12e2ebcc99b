// The icon panel: its artwork cut at start-up, drawing it over the current
// picture with the toggle marks and the slot name, the grid of icons and the
// cursor.
#include "ui/panel.h"
#include "input/input.h"
#include "state/workspace.h"
#include "ui/font.h"

Panel panel;

// clang-format off
const uint8_t icon_keys[ICON_COLUMNS * ICON_ROWS] = {
    '0', '1', '2', '3', '4', '5', 13,  'T', 'A', 255, ',', '.',
    27,  9,   'Z', 'D', '<', '>', '#', 255, 255, 255, 255, 255,
    'L', 'S', 'F', 'G', 'P', 255, 255, 255, 255, 255, 255, 180,
    127, 8,   '+', '-', '*', '/', ' ', 'M', 'R', 255, 'I', 'E',
};
// clang-format on

namespace {
constexpr int GRID_X = 13, GRID_Y = 12, CELL = 16;
constexpr int FILLED_MARK_X = 173, RAINBOW_MARK_X = 189;
constexpr int NAME_X = 10, NAME_Y = 3;
}  // namespace

void cut_panel_artwork() {
  get_block(0, 0, 219, 91, panel.panel_block);
  get_block(220, 0, 235, 15, panel.marker_block);
  get_block(252, 0, 260, 8, panel.cursor_block);
  panel.cursor_hot_x = 4;
  panel.cursor_hot_y = 4;
}

void centre_panel() {
  panel.panel_x = screen.work_width / 2 - 110;
  panel.panel_y = screen.work_height / 2 - 46;
}

void draw_panel() {
  load_work(current_picture().pixels);
  draw_block(panel.panel_x, panel.panel_y, panel.panel_block);
  if (edit.draw_filled) draw_block(panel.panel_x + FILLED_MARK_X, panel.panel_y + GRID_Y, panel.marker_block);
  if (edit.draw_rainbow) draw_block(panel.panel_x + RAINBOW_MARK_X, panel.panel_y + GRID_Y, panel.marker_block);
  if (panel.notice != nullptr) {
    draw_text_boxed(ui_font, panel.panel_x + NAME_X, panel.panel_y + NAME_Y, panel.notice);
  } else {
    draw_text(ui_font, panel.panel_x + NAME_X, panel.panel_y + NAME_Y, current_picture().name);
  }
}

bool icon_at(int dx, int dy, int& column, int& row) {
  // Strict bounds: the grid's first pixel column and row, and its last
  // column, belong to the frame.
  if (!(dx > 13 && dx < 204 && dy > 12 && dy < 76)) return false;
  column = (dx - GRID_X) / CELL;
  row = (dy - GRID_Y) / CELL;
  return true;
}

void draw_cursor() {
  draw_block(input.pointer_x - panel.cursor_hot_x, input.pointer_y - panel.cursor_hot_y,
             panel.cursor_block);
}
