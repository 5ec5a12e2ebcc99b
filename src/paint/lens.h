// LENS (Enter): pixel editing through a ten-times enlarged view of a 32 x 19
// area of the current picture, chosen with a small 2x magnifier.
#pragma once

constexpr int LENS_COLUMNS = 32;
constexpr int LENS_ROWS = 19;
constexpr int LENS_CELL = 10;               // screen pixels per picture pixel
constexpr int LENS_VIEW_HEIGHT = LENS_ROWS * LENS_CELL;  // 190: the palette strip below

struct LensState {
  int lens_x = -1;  // the area's top-left picture pixel; -1: not placed yet
  int lens_y = 0;
};

extern LensState lens;

// Back to the start-up state: the area not placed yet.
// LENS: area choice and enlarged view until an area choice ends with the right button.
void lens_command();
// The 2x magnifier box of the 32 x 19 pixels whose top-left is (x, y), kept on screen.
void draw_magnifier(int x, int y);
// Takes a new undo snapshot and lets the user aim; false if it ended with the
// right button or Esc.
bool choose_lens_area();
// Clamps the area into the picture and draws the enlarged view, palette strip and colour box.
void draw_lens_view();
