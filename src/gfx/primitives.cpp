// Pixels, solid rectangles, lines and rectangle outlines.
#include "gfx/primitives.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "gfx/line_steps.h"
#include "state/workspace.h"

namespace {

// Draws into screen.work_buffer, bounded by the clip rectangle in screen. Lines send their points
// through put_pixel, which tests each one here, while fill_rect clips the whole rectangle once and
// writes rows directly. The clip edges are inclusive and must lie within the buffer, being the
// only bounds applied.
bool inside_clip(int x, int y) {
  return x >= screen.clip_left && x <= screen.clip_right && y >= screen.clip_top &&
         y <= screen.clip_bottom;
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
  // Must precede the clamping: with clip columns 0 to 319, a span of 400 to 410 would clamp to 400
  // to 319, and its width of -80 would become a huge size_t in memset.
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

void draw_line(int x0, int y0, int x1, int y1, uint8_t colour, bool rainbow) {
  const double start_colour = rainbow ? edit.rainbow_first : colour;
  const double end_colour = rainbow ? edit.rainbow_last : colour;
  line_steps(x0, y0, x1, y1, start_colour, end_colour,
             [](int64_t x, int64_t y, uint8_t c) { put_pixel(static_cast<int>(x), static_cast<int>(y), c); });
}

void draw_rect(int x0, int y0, int x1, int y1, uint8_t colour, bool filled, bool rainbow) {
  if (!filled) {
    // Each side ramps afresh in rainbow mode, so at a shared corner the side drawn later wins.
    draw_line(x0, y0, x1, y0, colour, rainbow);
    draw_line(x0, y0, x0, y1, colour, rainbow);
    draw_line(x1, y0, x1, y1, colour, rainbow);
    draw_line(x0, y1, x1, y1, colour, rainbow);
  } else if (!rainbow) {
    fill_rect(x0, y0, x1, y1, colour);
  } else {
    // Rows outside the clip rectangle would draw nothing.
    const int top = std::max(std::min(y0, y1), screen.clip_top);
    // A rectangle wholly above or below the clip gives top > bottom, so no row is drawn.
    const int bottom = std::min(std::max(y0, y1), screen.clip_bottom);
    for (int y = top; y <= bottom; ++y) {
      // x0 and x1 stay unsorted so the ramp keeps its direction.
      draw_line(x0, y, x1, y, colour, rainbow);
    }
  }
}
