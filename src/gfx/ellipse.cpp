// Ellipses and circles: a quarter turn of angle steps, mirrored into the four
// quadrants, as points (outline), horizontal lines (filled) or shaded lines
// from the rim to the centre (rainbow).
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
    quarter_turn(rx, ry, n, [&](int dx, int dy) {
      draw_line(cx + dx, cy + dy, cx, cy, colour, true);
      draw_line(cx - dx, cy - dy, cx, cy, colour, true);
      draw_line(cx + dx, cy - dy, cx, cy, colour, true);
      draw_line(cx - dx, cy + dy, cx, cy, colour, true);
    });
  }
}
