// The icon panel over the picture.
#pragma once

struct Panel {
  int panel_x, panel_y;  // top-left corner in work-buffer pixels
};

extern Panel panel;

// Width and height of the part of the panel the pointer can reach.
constexpr int PANEL_REACH_WIDTH = 220;
constexpr int PANEL_REACH_HEIGHT = 90;

// Puts the panel in the middle of the screen.
void centre_panel();
// Shows the current picture with the panel over it.
void draw_panel();
