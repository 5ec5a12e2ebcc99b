// The pixels of a line as draw_line sets them, for the primitives that need
// them elsewhere than in the drawing target.  A floating-point DDA: the
// pixels and colours are decided by this exact arithmetic (repeated double
// additions, truncation toward zero); the differences are 64-bit so that
// far-off end points cannot overflow.
#pragma once
#include <cstdint>

// The steps along the longer axis a, from (a0, b0) to (a1, b1): from the end
// with the smaller a, with that end's colour; the slope and the colour step
// keep the signs of the differences, so the ramp runs from start_colour at
// (a0, b0) whichever end the loop starts from.
template <typename Put>
void major_steps(int64_t a0, int64_t b0, int64_t a1, int64_t b1, double start_colour, double end_colour, Put put) {
  const int64_t da = a1 - a0;
  const double m = static_cast<double>(b1 - b0) / static_cast<double>(da);
  const double step = (end_colour - start_colour) / static_cast<double>(da);
  int64_t a = da < 0 ? a1 : a0;
  const int64_t last = da < 0 ? a0 : a1;
  double b = static_cast<double>(da < 0 ? b1 : b0);
  double c = da < 0 ? end_colour : start_colour;
  for (; a <= last; ++a) {
    put(a, static_cast<int64_t>(b), static_cast<uint8_t>(static_cast<int>(c)));
    b += m;
    c += step;
  }
}

// Calls put(x, y, colour) for each pixel from (x0, y0) to (x1, y1), in the
// order drawn, the colour running from start_colour at (x0, y0) to
// end_colour at (x1, y1), truncated toward zero and kept to its low 8 bits.
// A line whose end points coincide has no pixels.
template <typename Put>
void line_steps(int x0, int y0, int x1, int y1, double start_colour, double end_colour, Put put) {
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
    major_steps(x0, y0, x1, y1, start_colour, end_colour, put);
  } else if (dy != 0) {
    major_steps(y0, x0, y1, x1, start_colour, end_colour, [&](int64_t y, int64_t x, uint8_t c) { put(x, y, c); });
  }
}
