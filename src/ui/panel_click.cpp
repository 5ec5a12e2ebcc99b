// A left press on the panel: an icon gives its command character and
// flashes, the frame drags the panel, kept on screen.
#include "input/input.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
// Moves the panel with the pointer while exactly the left button is held.
void drag_panel(int dx, int dy) {
  while (input.pointer_buttons == 1) {
    poll_mouse();
    if (input.pointer_x - dx < screen.clip_left) {
      input.pointer_x = screen.clip_left + dx;
    } else if (input.pointer_x - dx > screen.clip_right - (PANEL_REACH_WIDTH - 1)) {
      input.pointer_x = screen.clip_right - (PANEL_REACH_WIDTH - 1) + dx;
    }
    if (input.pointer_y - dy < screen.clip_top) {
      input.pointer_y = screen.clip_top + dy;
    } else if (input.pointer_y - dy > screen.clip_bottom - (PANEL_REACH_HEIGHT - 1)) {
      input.pointer_y = screen.clip_bottom - (PANEL_REACH_HEIGHT - 1) + dy;
    }
    panel.panel_x = input.pointer_x - dx;
    panel.panel_y = input.pointer_y - dy;
    draw_panel();
    present();
  }
}
}  // namespace

uint8_t click_panel(int dx, int dy) {
  int column = 0, row = 0;
  if (!icon_at(dx, dy, column, row)) {
    drag_panel(dx, dy);
    return 255;
  }
  const uint8_t character = icon_keys[column + ICON_COLUMNS * row];
  if (character != 255) {
    draw_block(panel.panel_x + 13 + 16 * column, panel.panel_y + 12 + 16 * row, panel.marker_block,
               panel_colours());
    present();
  }
  return character;
}
