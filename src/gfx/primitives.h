// Pixel-level drawing into the drawing target (screen.work_buffer, rows of
// screen.work_width bytes): pixels, rectangles, lines, ellipses and the flood
// fill.  Everything is clipped to the clip rectangle; rainbow shading runs
// through edit.rainbow_first ... edit.rainbow_last.
#pragma once
#include <cstdint>

// Writes colour at (x, y) if the point lies inside the clip rectangle.
void put_pixel(int x, int y, uint8_t colour);
// The colour at (x, y), or 0 outside the clip rectangle.
uint8_t get_pixel(int x, int y);
// Solid rectangle, both corners inclusive and in any order.
void fill_rect(int x0, int y0, int x1, int y1, uint8_t colour);
// Line from (x0, y0) to (x1, y1); rainbow ramps from rainbow_first to rainbow_last.
void draw_line(int x0, int y0, int x1, int y1, uint8_t colour, bool rainbow);
// Rectangle outline, solid fill, or (filled and rainbow) rows ramping from x0 to x1.
void draw_rect(int x0, int y0, int x1, int y1, uint8_t colour, bool filled, bool rainbow);
// Ellipse centred on (cx, cy) with half-axes |cx - ex|, |cy - ey| (a circle of
// radius |cx - ex| with circle set); detail scales the number of angle steps.
void draw_ellipse(bool circle, int cx, int cy, int ex, int ey, uint8_t colour, bool filled,
                  bool rainbow, int detail);
// Fills the 4-connected region of the colour found at (x, y).
void flood_fill(int x, int y, uint8_t colour, bool rainbow);
