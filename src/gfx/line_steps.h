// The pixels of a line as draw_line sets them, for the primitives that need
// them elsewhere than in the drawing target.  A floating-point DDA: the
// pixels and colours are decided by this exact arithmetic (repeated double
// additions, truncation toward zero); the differences are 64-bit so that
// far-off end points cannot overflow.
#pragma once
#include <cstdint>

// Calls put(x, y, colour) for each pixel from (x0, y0) to (x1, y1), in the
// order drawn, the colour running from start_colour at (x0, y0) to
// end_colour at (x1, y1), truncated toward zero and kept to its low 8 bits.
// A line whose end points coincide has no pixels.
template <typename Put>
void line_steps(int x0, int y0, int x1, int y1, double start_colour, double end_colour, Put put) {
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  const int64_t adx = dx < 0 ? -dx : dx;
  const int64_t ady = dy < 0 ? -dy : dy;
  if (adx > ady) {
    const double m = static_cast<double>(dy) / static_cast<double>(dx);
    const double step = (end_colour - start_colour) / static_cast<double>(dx);
    int64_t x = dx < 0 ? x1 : x0;
    const int64_t last = dx < 0 ? x0 : x1;
    double y = dx < 0 ? y1 : y0;
    double c = dx < 0 ? end_colour : start_colour;
    for (; x <= last; ++x) {
      put(x, static_cast<int64_t>(y), static_cast<uint8_t>(static_cast<int>(c)));
      y += m;
      c += step;
    }
  } else {
    if (dy == 0) return;
    const double m = static_cast<double>(dx) / static_cast<double>(dy);
    const double step = (end_colour - start_colour) / static_cast<double>(dy);
    int64_t y = dy < 0 ? y1 : y0;
    const int64_t last = dy < 0 ? y0 : y1;
    double x = dy < 0 ? x1 : x0;
    double c = dy < 0 ? end_colour : start_colour;
    for (; y <= last; ++y) {
      put(static_cast<int64_t>(x), y, static_cast<uint8_t>(static_cast<int>(c)));
      x += m;
      c += step;
    }
  }
}
