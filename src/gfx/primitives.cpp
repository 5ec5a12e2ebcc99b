// Pixels, solid rectangles, lines and rectangle outlines.
#include "gfx/primitives.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "state/workspace.h"

namespace {

// Both bounds are inclusive. This test is all that keeps put_pixel and get_pixel inside
// screen.work_buffer, so the clip rectangle must itself lie within the buffer.
bool inside_clip(int x, int y) {
  return x >= screen.clip_left && x <= screen.clip_right && y >= screen.clip_top &&
         y <= screen.clip_bottom;
}

// One pixel of a line; the colour is truncated toward zero and keeps its
// low 8 bits.
void put_line_pixel(int64_t x, int64_t y, double c) {
  // The colour goes through int because converting a double outside the range of uint8_t straight
  // to it is undefined, while int to uint8_t wraps: 300.7 becomes 300, then 44.
  put_pixel(static_cast<int>(x), static_cast<int>(y),
            static_cast<uint8_t>(static_cast<int>(c)));
}

}  // namespace

void put_pixel(int x, int y, uint8_t colour) {
  if (!inside_clip(x, y)) return;
  screen.work_buffer[static_cast<size_t>(y) * screen.work_width + x] = colour;
}

uint8_t get_pixel(int x, int y) {
  if (!inside_clip(x, y)) return 0;
  return screen.work_buffer[static_cast<size_t>(y) * screen.work_width + x];
}

void fill_rect(int x0, int y0, int x1, int y1, uint8_t colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // A rectangle wholly outside must leave before the clamping: with clip_right 639, x0 = 700 and
  // x1 = 720 would become 700 and 639, and the length -60 a huge size_t.
  if (x0 > screen.clip_right || y0 > screen.clip_bottom || x1 < screen.clip_left ||
      y1 < screen.clip_top) {
    return;
  }
  x0 = std::max(x0, screen.clip_left);
  y0 = std::max(y0, screen.clip_top);
  x1 = std::min(x1, screen.clip_right);
  y1 = std::min(y1, screen.clip_bottom);
  for (int y = y0; y <= y1; ++y) {
    std::memset(screen.work_buffer + static_cast<size_t>(y) * screen.work_width + x0, colour,
                static_cast<size_t>(x1 - x0 + 1));
  }
}

// A floating-point DDA: the pixels it sets are decided by this exact
// arithmetic (repeated double additions, truncation toward zero).  The
// differences are 64-bit so that far-off end points cannot overflow.
void draw_line(int x0, int y0, int x1, int y1, uint8_t colour, bool rainbow) {
  const double start_colour = rainbow ? edit.rainbow_first : colour;
  const double end_colour = rainbow ? edit.rainbow_last : colour;
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  const int64_t adx = dx < 0 ? -dx : dx;
  const int64_t ady = dy < 0 ? -dy : dy;
  if (adx > ady) {
    const double m = static_cast<double>(dy) / static_cast<double>(dx);
    const double step = (end_colour - start_colour) / static_cast<double>(dx);
    // x counts upward, so a leftward line starts from its end point with end_colour. From (10, 0)
    // to (0, 5) in shades 100 to 120, m is -0.5 and step is -2: the loop runs from (0, 5) at 120
    // to (10, 0) at 100.
    int64_t x = dx < 0 ? x1 : x0;
    const int64_t last = dx < 0 ? x0 : x1;
    double y = dx < 0 ? y1 : y0;
    double c = dx < 0 ? end_colour : start_colour;
    for (; x <= last; ++x) {
      put_line_pixel(x, static_cast<int64_t>(y), c);
      y += m;
      c += step;
    }
  } else {
    // Here ady >= adx, so dy == 0 means the end points coincide; nothing is drawn, and the
    // divisions below never see a zero.
    if (dy == 0) return;
    const double m = static_cast<double>(dx) / static_cast<double>(dy);
    const double step = (end_colour - start_colour) / static_cast<double>(dy);
    int64_t y = dy < 0 ? y1 : y0;
    const int64_t last = dy < 0 ? y0 : y1;
    double x = dy < 0 ? x1 : x0;
    double c = dy < 0 ? end_colour : start_colour;
    for (; y <= last; ++y) {
      put_line_pixel(static_cast<int64_t>(x), y, c);
      x += m;
      c += step;
    }
  }
}

void draw_rect(int x0, int y0, int x1, int y1, uint8_t colour, bool filled, bool rainbow) {
  if (!filled) {
    draw_line(x0, y0, x1, y0, colour, rainbow);
    draw_line(x0, y0, x0, y1, colour, rainbow);
    draw_line(x1, y0, x1, y1, colour, rainbow);
    draw_line(x0, y1, x1, y1, colour, rainbow);
  } else if (!rainbow) {
    fill_rect(x0, y0, x1, y1, colour);
  } else {
    // Rows outside the clip rectangle would draw nothing.
    const int top = std::max(std::min(y0, y1), screen.clip_top);
    const int bottom = std::min(std::max(y0, y1), screen.clip_bottom);
    for (int y = top; y <= bottom; ++y) {
      // x0 and x1 go in unclipped, so the ramp spans the full width even where part of the row is
      // cut off.
      draw_line(x0, y, x1, y, colour, rainbow);
    }
  }
}
