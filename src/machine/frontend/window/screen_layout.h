// Where the screen lies in the window: a whole factor across and the same
// factor down, or in 4:3 aspect 1.2 times that factor down for the 200- and
// 400-line screens (as the monitors of their day showed them), centred,
// every screen row repeated to its height.  Internal to the machine.
#pragma once
#include "machine/pc/screen_image.h"

struct ScreenLayout {
  int source_width, source_height;  // the screen in pixels
  int scale;                        // window pixels per screen pixel across
  int left, top, width, height;     // the picture's rectangle in the window
  // The first window row (counted from `top`) of each screen row;
  // row_top[source_height] is `height`.
  int row_top[SCREEN_MAX_HEIGHT + 1];
};

// The window's size at a scale: every screen fits 640 x 480 times the scale.
constexpr int WINDOW_UNIT_WIDTH = 640, WINDOW_UNIT_HEIGHT = 480;

// The picture's height for a screen of `rows` rows at a scale.
int picture_height(int rows, int scale, bool aspect);
// Lays out a screen of w x h pixels in a window of the given size: the
// largest factor that fits (at least 1), centred.
void lay_out_screen(ScreenLayout& layout, int w, int h, int window_width, int window_height, bool aspect);
// The screen pixel under window pixel (x, y); outside the picture the
// values run on past its edges (negative to the left and above).
int screen_column_at(const ScreenLayout& layout, int x);
int screen_row_at(const ScreenLayout& layout, int y);
// The largest scale (at least 1) whose window, with its frame, fits the
// usable area of the desktop.
int scale_that_fits(int usable_width, int usable_height, int frame_width, int frame_height);
