// The icon panel.
#include "ui/panel.h"
#include "app/workspace.h"

Panel panel;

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

void draw_panel() { load_work(current_picture().pixels); }
