// Ellipses and circles: a quarter turn of angle steps, mirrored into the four
// quadrants, as points (outline), horizontal lines (filled) or shaded lines
// from the rim to the centre (rainbow), whose holes are then filled.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>
#include "gfx/line_steps.h"
#include "gfx/primitives.h"
#include "state/workspace.h"

namespace {
// A rainbow fill larger than this is worked out only where it is clipped to.
constexpr int64_t MOST_BOX_PIXELS = int64_t{1} << 24;

// The quarter turn in steps of 1/k degree, 90 degrees itself excluded; calls
// visit(dx, dy) for each step.
template <typename Visit>
void quarter_turn(int rx, int ry, int k, Visit visit) {
  for (int i = 0; i < 90 * k; ++i) {
    const double theta = i * 3.14159265359 * (1.0 / 180) * (1.0 / k);
    const int dx = static_cast<int>(rx * std::sin(theta));
    const int dy = static_cast<int>(ry * std::cos(theta));
    visit(dx, dy);
  }
}

// The rim of one quadrant as a 4-connected chain of offsets from the centre,
// from (0, ry) down to the row of the centre: the points of a quarter turn
// taken in steps small enough that none skips a pixel, with the inner corner
// added wherever a step goes diagonally, and the last column carried down to
// dy = 0.  Calls visit(dx, dy) for each pixel of the chain.
template <typename Visit>
void rim_chain(int rx, int ry, Visit visit) {
  const int fine = std::max(rx, ry) / 57 + 2;  // steps per degree
  int last_x = 0, last_y = ry;
  visit(last_x, last_y);
  quarter_turn(rx, ry, fine, [&](int dx, int dy) {
    if (dx == last_x && dy == last_y) return;
    if (dx != last_x && dy != last_y) visit(last_x, dy);
    visit(dx, dy);
    last_x = dx;
    last_y = dy;
  });
  while (last_y > 0) visit(last_x, --last_y);
}

// The rainbow fill's pixels, over the ellipse's bounding box: the colour a
// ray gave each (-1: none yet) and whether it lies inside the ellipse.
struct RayBox {
  int left, top, width, height;
  std::vector<int16_t> colour;
  std::vector<uint8_t> inside;
  bool holds(int64_t x, int64_t y) const { return x >= left && y >= top && x < left + width && y < top + height; }
  size_t at(int64_t x, int64_t y) const { return static_cast<size_t>((y - top) * width + (x - left)); }
};

// The ray from the rim offset (dx, dy) to the centre, mirrored into the four
// quadrants, as draw_line draws a rainbow line: rainbow_first at the rim,
// rainbow_last at the centre, a later ray's pixel over an earlier one's.
void ray_to_centre(RayBox& box, int cx, int cy, int dx, int dy) {
  const auto paint = [&](int64_t x, int64_t y, uint8_t c) {
    if (box.holds(x, y)) box.colour[box.at(x, y)] = c;
  };
  line_steps(cx + dx, cy + dy, cx, cy, edit.rainbow_first, edit.rainbow_last, paint);
  line_steps(cx - dx, cy - dy, cx, cy, edit.rainbow_first, edit.rainbow_last, paint);
  line_steps(cx + dx, cy - dy, cx, cy, edit.rainbow_first, edit.rainbow_last, paint);
  line_steps(cx - dx, cy + dy, cx, cy, edit.rainbow_first, edit.rainbow_last, paint);
}

// Marks the pixels of a straight ray from the rim offset (dx, dy), both at
// least 0, to the centre as inside: step j from the centre along the longer
// axis lies at j * dy / dx (or j * dx / dy) rounded down, the last step on
// the rim pixel itself.  Rays to two neighbouring pixels of a 4-connected
// rim are never more than one pixel apart, so together they cover
// everything the rim encloses.
void mark_inside(RayBox& box, int cx, int cy, int dx, int dy) {
  const int length = std::max(dx, dy);
  for (int j = 0; j <= length && length > 0; ++j) {
    const int x = dx >= dy ? j : j * dx / dy;
    const int y = dx >= dy ? j * dy / dx : j;
    for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
      if (box.holds(cx + sx * x, cy + sy * y)) box.inside[box.at(cx + sx * x, cy + sy * y)] = 1;
    }
  }
}

// Every pixel inside that no ray painted takes the colour of the nearest
// painted pixel (nearest in steps to a neighbour, diagonals counting as one;
// among equally near ones the first in the order of the rows).
void fill_holes(RayBox& box) {
  std::deque<size_t> pending;
  for (size_t i = 0; i < box.colour.size(); ++i) {
    if (box.colour[i] >= 0) pending.push_back(i);
  }
  while (!pending.empty()) {
    const size_t i = pending.front();
    pending.pop_front();
    const int64_t x = box.left + static_cast<int64_t>(i % static_cast<size_t>(box.width));
    const int64_t y = box.top + static_cast<int64_t>(i / static_cast<size_t>(box.width));
    for (int ny = -1; ny <= 1; ++ny) {
      for (int nx = -1; nx <= 1; ++nx) {
        if (!box.holds(x + nx, y + ny)) continue;
        const size_t n = box.at(x + nx, y + ny);
        if (box.inside[n] == 0 || box.colour[n] >= 0) continue;
        box.colour[n] = box.colour[i];
        pending.push_back(n);
      }
    }
  }
}

// The filled rainbow ellipse: the rays of a quarter turn of k steps a degree
// from the rim to the centre, then the holes they leave.  The box is the
// ellipse's, or (for a huge one) its part inside the clip rectangle.
void rainbow_fill(int cx, int cy, int rx, int ry, int k) {
  RayBox box{cx - rx, cy - ry, 2 * rx + 1, 2 * ry + 1, {}, {}};
  if (int64_t{box.width} * box.height > MOST_BOX_PIXELS) {
    const int right = std::min(cx + rx, screen.clip_right), bottom = std::min(cy + ry, screen.clip_bottom);
    box.left = std::max(box.left, screen.clip_left);
    box.top = std::max(box.top, screen.clip_top);
    box.width = right - box.left + 1;
    box.height = bottom - box.top + 1;
    if (box.width <= 0 || box.height <= 0) return;
  }
  const size_t n = static_cast<size_t>(box.width) * static_cast<size_t>(box.height);
  box.colour.assign(n, -1);
  box.inside.assign(n, 0);
  quarter_turn(rx, ry, k, [&](int dx, int dy) { ray_to_centre(box, cx, cy, dx, dy); });
  rim_chain(rx, ry, [&](int dx, int dy) { mark_inside(box, cx, cy, dx, dy); });
  fill_holes(box);
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const int16_t c = box.colour[static_cast<size_t>(y) * box.width + x];
      if (c >= 0) put_pixel(box.left + x, box.top + y, static_cast<uint8_t>(c));
    }
  }
}

}  // namespace

void draw_ellipse(bool circle, int cx, int cy, int ex, int ey, uint8_t colour, bool filled,
                  bool rainbow, int detail) {
  const int rx = std::abs(cx - ex);
  const int ry = circle ? rx : std::abs(cy - ey);
  // The 640-wide modes take twice the steps for the same smoothness.
  const int n = screen.work_width == 640 ? detail * 2 : detail;
  if (!filled) {
    quarter_turn(rx, ry, n + 4, [&](int dx, int dy) {
      put_pixel(cx + dx, cy + dy, colour);
      put_pixel(cx - dx, cy - dy, colour);
      put_pixel(cx + dx, cy - dy, colour);
      put_pixel(cx - dx, cy + dy, colour);
    });
  } else if (!rainbow) {
    quarter_turn(rx, ry, n * 4, [&](int dx, int dy) {
      draw_line(cx + dx, cy + dy, cx - dx, cy + dy, colour, false);
      draw_line(cx + dx, cy - dy, cx - dx, cy - dy, colour, false);
    });
  } else {
    // The rays of the quarter turn alone leave holes near the rim, however
    // fine its steps: the rim steps diagonally, and a line's summed steps can
    // end a pixel short.  The holes, and only they, take the colour of the
    // nearest ray.
    rainbow_fill(cx, cy, rx, ry, n);
  }
}
