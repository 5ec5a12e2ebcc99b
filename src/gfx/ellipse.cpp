// Ellipses and circles: a quarter turn of angle steps, mirrored into the four
// quadrants, as points (outline), horizontal lines (filled) or shaded lines
// from the rim to the centre (rainbow).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "gfx/primitives.h"
#include "state/workspace.h"

namespace {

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

// A ray to the centre, mirrored into the four quadrants, in the colours of
// a rainbow line: rainbow_first at the rim to rainbow_last at the centre.
void ray_to_centre(int cx, int cy, int dx, int dy, uint8_t colour) {
  draw_line(cx + dx, cy + dy, cx, cy, colour, true);
  draw_line(cx - dx, cy - dy, cx, cy, colour, true);
  draw_line(cx + dx, cy - dy, cx, cy, colour, true);
  draw_line(cx - dx, cy + dy, cx, cy, colour, true);
}

// The same ray from the rim offset (dx, dy), both at least 0, with exact
// positions: step j from the centre along the longer axis lies at j * dy / dx
// (or j * dx / dy) rounded down, and the last step on the rim pixel itself.
// Rays to two neighbouring pixels of a 4-connected rim are then never more
// than one pixel apart, so together they cover everything the rim encloses.
void exact_ray_to_centre(int cx, int cy, int dx, int dy) {
  const int length = std::max(dx, dy);
  if (length == 0) return;
  const double first = edit.rainbow_first;
  const double last = edit.rainbow_last;
  for (int j = 0; j <= length; ++j) {
    const int x = dx >= dy ? j : j * dx / dy;
    const int y = dx >= dy ? j * dy / dx : j;
    const auto colour = static_cast<uint8_t>(static_cast<int>(last - j * (last - first) / length));
    put_pixel(cx + x, cy + y, colour);
    put_pixel(cx - x, cy - y, colour);
    put_pixel(cx + x, cy - y, colour);
    put_pixel(cx - x, cy + y, colour);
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
    // The rays of the quarter turn alone leave gaps near the rim, however
    // fine its steps: the rim steps diagonally, and a line's summed steps can
    // end a pixel short (and its summed colour steps a hair below
    // rainbow_first).  An exact ray to every pixel of the rim, drawn over
    // them, covers the whole ellipse in the colours of the ramp.
    quarter_turn(rx, ry, n, [&](int dx, int dy) { ray_to_centre(cx, cy, dx, dy, colour); });
    rim_chain(rx, ry, [&](int dx, int dy) { exact_ray_to_centre(cx, cy, dx, dy); });
  }
}
