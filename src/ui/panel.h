// The icon panel over the picture.
#pragma once
#include "draw/block.h"

struct Panel {
  int panel_x, panel_y;  // top-left corner in work-buffer pixels
  Block panel_block;     // 220 x 92, the panel artwork
  Block marker_block;    // 16 x 16, laid over an icon that is on or pressed
  Block cursor_block;    // 9 x 9, the mouse cursor
  int cursor_hot_x, cursor_hot_y;
};

extern Panel panel;

// Width and height of the part of the panel the pointer can reach.
constexpr int PANEL_REACH_WIDTH = 220;
constexpr int PANEL_REACH_HEIGHT = 90;

// Cuts the panel, marker and cursor out of the icon artwork in the work buffer.
void cut_panel_artwork();
// Puts the panel in the middle of the screen.
void centre_panel();
// Shows the current picture with the panel over it.
void draw_panel();
