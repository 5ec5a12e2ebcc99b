// ANTIALIASING: each rectangle dragged rightwards and downwards is smoothed in
// place, every pixel taking the palette colour nearest the weighted mean of
// itself and its four neighbours.
#include <algorithm>
#include <cstdlib>
#include "history/history.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"

namespace {
struct Rgb {
  int r, g, b;
};

Rgb colour_of(const Palette& palette, uint8_t index) {
  const uint8_t* c = palette.rgb + 3 * index;
  return {c[0], c[1], c[2]};
}

// The lowest index of an exact match, else the last of the nearest by squared distance.
uint8_t nearest_by_distance(const Palette& palette, Rgb want) {
  int best = 9999, index = 0;
  for (int i = 0; i < 256; ++i) {
    const Rgb c = colour_of(palette, static_cast<uint8_t>(i));
    const int d = (c.r - want.r) * (c.r - want.r) + (c.g - want.g) * (c.g - want.g) +
                  (c.b - want.b) * (c.b - want.b);
    if (d <= best) {
      best = d;
      index = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(index);
}

// The last entry at least as near in every component as the best so far.
uint8_t nearest_by_components(const Palette& palette, Rgb want) {
  Rgb best = {9999, 9999, 9999};
  int index = 0;
  for (int i = 0; i < 256; ++i) {
    const Rgb c = colour_of(palette, static_cast<uint8_t>(i));
    const Rgb d = {std::abs(c.r - want.r), std::abs(c.g - want.g), std::abs(c.b - want.b)};
    if (best.r >= d.r && best.g >= d.g && best.b >= d.b) {
      best = d;
      index = i;
    }
  }
  return static_cast<uint8_t>(index);
}

// The centre counts twice; neighbours at +-1 wrap to the rows above and below.
Rgb weighted_mean(const Palette& palette, const uint8_t* p, int row) {
  const uint8_t around[5] = {p[0], p[row], p[1], p[-1], p[-row]};
  Rgb sum = colour_of(palette, around[0]);
  for (uint8_t index : around) {
    const Rgb c = colour_of(palette, index);
    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
  }
  return {sum.r / 6, sum.g / 6, sum.b / 6};
}
}  // namespace

void smooth_rect(int x0, int y0, int x1, int y1, bool alt) {
  y0 = std::clamp(y0, 1, screen.work_height - 2);
  y1 = std::clamp(y1, 1, screen.work_height - 2);
  // The pointer never leaves the screen; a caller's x outside it would read past the picture.
  x0 = std::max(x0, 0);
  x1 = std::min(x1, screen.work_width - 1);
  if (x0 > x1 || y0 > y1) return;
  PictureSlot& slot = current_picture();
  const int row = screen.work_width;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      uint8_t* p = slot.pixels + y * row + x;
      const Rgb mean = weighted_mean(slot.palette, p, row);
      if (mean.r + mean.g + mean.b == 0) continue;
      *p = alt ? nearest_by_components(slot.palette, mean) : nearest_by_distance(slot.palette, mean);
    }
  }
}

void antialias() {
  enter_tool();
  int x0, y0, x1, y1;
  while (select_rect(x0, y0, x1, y1)) {
    smooth_rect(x0, y0, x1, y1, alt_held());
    history_step();
  }
}
