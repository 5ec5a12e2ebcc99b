// The icon panel.
#include "ui/panel.h"
#include "app/workspace.h"

Panel panel;

void centre_panel() {
  panel.panel_x = screen.work_width / 2 - 110;
  panel.panel_y = screen.work_height / 2 - 46;
}

void draw_panel() { load_work(current_picture().pixels); }
