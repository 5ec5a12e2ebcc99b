// Ellipses and circles: outline, solid and rainbow fills, checked against
// the ellipse equation and the quarter turn; the rainbow fill pixel for
// pixel against rays worked out in the test on their own.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include "canvas_fixture.h"
#include "gfx/primitives.h"
#include "state/workspace.h"

namespace {

using EllipseTest = Canvas;

struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
};

Extent extent_of(const std::vector<uint8_t>& pixels, int width) {
  Extent e;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    const int x = static_cast<int>(i) % width;
    const int y = static_cast<int>(i) / width;
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

// Every pixel set lies within the closed ellipse of the two half-axes.
bool inside_ellipse(const std::vector<uint8_t>& pixels, int width, int cx, int cy, int rx, int ry) {
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    const double dx = static_cast<int>(i) % width - cx;
    const double dy = static_cast<int>(i) / width - cy;
    if (dx * dx * ry * ry + dy * dy * rx * rx > double(rx) * rx * ry * ry) return false;
  }
  return true;
}

TEST_F(EllipseTest, OutlineReachesTheVerticalRadiusButNotTheHorizontal) {
  struct Case {
    int width, height;
    bool circle;
    int cx, cy, ex, ey, detail;
  } cases[] = {
      {320, 200, false, 160, 100, 200, 130, 1},  // rx 40, ry 30
      {320, 200, false, 160, 100, 130, 30, 25},  // rx 30, ry 70
      {640, 480, false, 320, 240, 620, 20, 25},  // rx 300, ry 220
      {640, 480, true, 320, 240, 420, 0, 25},    // circle of 100: ey ignored
      {640, 400, false, 320, 200, 321, 210, 1},  // rx 1
  };
  for (const Case& c : cases) {
    use(c.width, c.height);
    draw_ellipse(c.circle, c.cx, c.cy, c.ex, c.ey, 5, false, false, c.detail);
    const int rx = std::abs(c.cx - c.ex);
    const int ry = c.circle ? rx : std::abs(c.cy - c.ey);
    const Extent e = extent_of(pixels, c.width);
    EXPECT_EQ(e.top, c.cy - ry) << c.width << " " << rx << "x" << ry;
    EXPECT_EQ(e.bottom, c.cy + ry) << c.width << " " << rx << "x" << ry;
    EXPECT_EQ(e.left, c.cx - (rx - 1)) << c.width << " " << rx << "x" << ry;
    EXPECT_EQ(e.right, c.cx + (rx - 1)) << c.width << " " << rx << "x" << ry;
    EXPECT_TRUE(inside_ellipse(pixels, c.width, c.cx, c.cy, rx, ry));
  }
}

TEST_F(EllipseTest, OutlineHasNoGapsAtCommittedDetail) {
  // A committed outline (detail 25) leaves no pixel of the rim without an
  // 8-connected neighbour on the rim.
  use(640, 480);
  draw_ellipse(false, 320, 240, 560, 420, 5, false, false, 25);
  for (int y = 1; y < 479; ++y) {
    for (int x = 1; x < 639; ++x) {
      if (at(x, y) == 0) continue;
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && at(x + dx, y + dy) != 0;
      }
      ASSERT_GE(neighbours, 2) << x << "," << y;
    }
  }
}

TEST_F(EllipseTest, FilledStaysInsideAndLeavesTheTopAndBottomRows) {
  struct Case {
    bool rainbow;
    int detail;
  } cases[] = {{false, 1}, {false, 2}, {true, 1}, {true, 25}};
  for (const Case& c : cases) {
    use(640, 480);
    edit.rainbow_first = 1;
    edit.rainbow_last = 40;
    draw_ellipse(false, 300, 200, 350, 230, 5, true, c.rainbow, c.detail);
    // Rays towards the centre truncate their positions, which may move a
    // pixel one step up or left of the rim.
    const int slack = c.rainbow ? 1 : 0;
    EXPECT_TRUE(inside_ellipse(pixels, 640, 300, 200, 50 + slack, 30 + slack))
        << c.rainbow << " " << c.detail;
    // Solid, the rows cy +- ry come only from theta = 0, a line of zero
    // length; rainbow, theta = 0 gives the vertical rays to the rim.
    const Extent e = extent_of(pixels, 640);
    const int ry = c.rainbow ? 30 : 29;
    EXPECT_EQ(e.top, 200 - ry);
    EXPECT_EQ(e.bottom, 200 + ry);
    EXPECT_EQ(e.left, 300 - 49);
    EXPECT_EQ(e.right, 300 + 49);
    // Solid: every row between is one unbroken run through the centre column.
    for (int y = e.top; y <= e.bottom && !c.rainbow; ++y) {
      bool run_ended = false;
      int run = 0;
      for (int x = 0; x < 640; ++x) {
        if (at(x, y) != 0) {
          ASSERT_FALSE(run_ended) << "gap in row " << y;
          ++run;
        } else if (run > 0) {
          run_ended = true;
        }
      }
      EXPECT_NE(at(300, y), 0) << y;
    }
    if (c.rainbow) {
      // The centre gets rainbow_last, or one below it where the summed
      // colour steps fall a hair short.
      EXPECT_GE(at(300, 200), 39);
      EXPECT_LE(at(300, 200), 40);
      EXPECT_EQ(at(300, 200 - 30), 1);
    }
  }
}

TEST_F(EllipseTest, CircleOfRadiusZero) {
  struct Case {
    bool filled, rainbow;
    int pixels_set;
  } cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 0}, {true, true, 0}};
  for (const Case& c : cases) {
    use(320, 200);
    draw_ellipse(true, 50, 60, 50, 90, 5, c.filled, c.rainbow, 25);
    EXPECT_EQ(int(pixels.size()) - count(0), c.pixels_set) << c.filled << c.rainbow;
    if (c.pixels_set == 1) {
      EXPECT_EQ(at(50, 60), 5);
    }
  }
}

// The pixels the outline of the same ellipse (committed detail) encloses:
// those no 4-connected path from the buffer's border reaches without
// crossing the outline.
std::vector<bool> enclosed_by_outline(int width, int height, int cx, int cy, int ex, int ey,
                                      bool circle) {
  std::vector<uint8_t> outline(static_cast<size_t>(width) * height, 0);
  uint8_t* const saved = screen.work_buffer;
  screen.work_buffer = outline.data();
  draw_ellipse(circle, cx, cy, ex, ey, 1, false, false, 25);
  screen.work_buffer = saved;
  std::vector<bool> reached(outline.size(), false);
  std::vector<std::pair<int, int>> pending;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = static_cast<size_t>(y) * width + x;
    if (reached[i] || outline[i] != 0) return;
    reached[i] = true;
    pending.push_back({x, y});
  };
  for (int x = 0; x < width; ++x) {
    visit(x, 0);
    visit(x, height - 1);
  }
  for (int y = 0; y < height; ++y) {
    visit(0, y);
    visit(width - 1, y);
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  std::vector<bool> enclosed(outline.size());
  for (size_t i = 0; i < enclosed.size(); ++i) enclosed[i] = !reached[i] && outline[i] == 0;
  return enclosed;
}

struct RainbowCase {
  int width, height;
  bool circle;
  int cx, cy, ex, ey, detail, first, last;
  int rx() const { return std::abs(cx - ex); }
  int ry() const { return circle ? rx() : std::abs(cy - ey); }
  bool clipped() const { return cx - rx() < 0 || cy - ry() < 0 || cx + rx() >= width || cy + ry() >= height; }
};

// The pixels inside the ellipse: those its outline encloses, and (where the
// buffer cuts the outline off) those at least a pixel inside the true
// ellipse in both directions.
std::vector<bool> inside_of(const RainbowCase& c) {
  std::vector<bool> inside = enclosed_by_outline(c.width, c.height, c.cx, c.cy, c.ex, c.ey, c.circle);
  const double rx = c.rx(), ry = c.ry();
  for (size_t i = 0; i < inside.size(); ++i) {
    const double dx = std::abs(int(i) % c.width - c.cx) + 1, dy = std::abs(int(i) / c.width - c.cy) + 1;
    if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1) inside[i] = true;
  }
  return inside;
}

const RainbowCase RAINBOW_CASES[] = {
    {640, 480, false, 320, 240, 600, 460, 25, 1, 40},  // committed, 640 wide
    {640, 480, false, 320, 240, 600, 460, 1, 1, 40},   // the live preview
    {320, 200, false, 160, 100, 260, 190, 25, 1, 31},  // committed, 320 wide
    {320, 200, false, 160, 100, 60, 10, 1, 31, 1},     // preview, falling ramp
    {640, 480, true, 320, 240, 420, 0, 25, 16, 31},    // circle of 100
    {640, 400, false, 320, 200, 330, 390, 25, 1, 200}, // tall and thin
    {640, 480, false, 320, 240, 630, 245, 25, 1, 31},  // wide and flat
    {640, 480, false, 20, 30, 120, 130, 25, 1, 31},    // cut by the top and left edges
    {320, 200, false, 100, 100, 103, 102, 1, 5, 5},    // tiny, one colour
};

class RainbowEllipseTest : public Canvas {
 protected:
  // The rainbow fill drawn over two backgrounds: a pixel it paints is equal
  // in both (and given as its colour), one it leaves is not (-1).
  std::vector<int> paint(const RainbowCase& c) {
    edit.rainbow_first = uint8_t(c.first);
    edit.rainbow_last = uint8_t(c.last);
    use(c.width, c.height, 0);
    draw_ellipse(c.circle, c.cx, c.cy, c.ex, c.ey, 99, true, true, c.detail);
    const std::vector<uint8_t> on_zero = pixels;
    use(c.width, c.height, 255);
    draw_ellipse(c.circle, c.cx, c.cy, c.ex, c.ey, 99, true, true, c.detail);
    std::vector<int> painted(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) painted[i] = on_zero[i] == pixels[i] ? pixels[i] : -1;
    return painted;
  }
};

// The rays of a rainbow fill worked out here on their own: for each angle
// step of the quarter turn (k = detail, doubled in the 640-wide displays),
// the four lines from the rim points to the centre, each a floating-point
// DDA that starts at the end with the smaller x (x-major) or y (y-major)
// with that end's colour and adds the slope and the colour step (both with
// the signs of the line's own differences) once a pixel; positions and
// colours truncated toward zero, the colour's low 8 bits kept, a later
// line's pixel over an earlier one's, nothing outside the buffer.
std::vector<int> expected_rays(const RainbowCase& c) {
  std::vector<int> rays(static_cast<size_t>(c.width) * c.height, -1);
  auto put = [&](long long x, long long y, double colour) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    rays[size_t(y) * c.width + size_t(x)] = static_cast<int>(colour) & 255;
  };
  auto line = [&](int x0, int y0, int x1, int y1) {
    const double s0 = c.first, e0 = c.last;
    const long long dx = x1 - x0, dy = y1 - y0;
    if (std::llabs(dx) > std::llabs(dy)) {
      const double m = double(dy) / double(dx), step = (e0 - s0) / double(dx);
      double y = dx < 0 ? y1 : y0, colour = dx < 0 ? e0 : s0;
      for (long long x = dx < 0 ? x1 : x0; x <= (dx < 0 ? x0 : x1); ++x, y += m, colour += step) {
        put(x, static_cast<long long>(y), colour);
      }
    } else if (dy != 0) {
      const double m = double(dx) / double(dy), step = (e0 - s0) / double(dy);
      double x = dy < 0 ? x1 : x0, colour = dy < 0 ? e0 : s0;
      for (long long y = dy < 0 ? y1 : y0; y <= (dy < 0 ? y0 : y1); ++y, x += m, colour += step) {
        put(static_cast<long long>(x), y, colour);
      }
    }
  };
  const int k = c.width == 640 ? 2 * c.detail : c.detail;
  for (int i = 0; i < 90 * k; ++i) {
    const double theta = i * 3.14159265359 * (1.0 / 180) * (1.0 / k);
    const int dx = int(c.rx() * std::sin(theta)), dy = int(c.ry() * std::cos(theta));
    line(c.cx + dx, c.cy + dy, c.cx, c.cy);
    line(c.cx - dx, c.cy - dy, c.cx, c.cy);
    line(c.cx + dx, c.cy - dy, c.cx, c.cy);
    line(c.cx - dx, c.cy + dy, c.cx, c.cy);
  }
  return rays;
}

// Every pixel the rays worked out here paint has the colour they give it.
TEST_F(RainbowEllipseTest, EveryPixelOfTheRaysHasTheirColour) {
  for (const RainbowCase& c : RAINBOW_CASES) {
    const std::vector<int> painted = paint(c), rays = expected_rays(c);
    int differing = 0, on_rays = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
      if (rays[i] < 0) continue;
      ++on_rays;
      differing += painted[i] != rays[i];
    }
    EXPECT_EQ(differing, 0) << c.width << " " << c.ex - c.cx << "x" << c.ey - c.cy << " detail " << c.detail;
    EXPECT_GT(on_rays, 0);
  }
}

// No pixel inside the outline stays unpainted; every pixel the rays leave
// takes the colour of a ray pixel as near to it as any (diagonal steps
// counting as one), and none outside the ellipse is painted but by a ray.
TEST_F(RainbowEllipseTest, TheHolesTakeTheColourOfTheNearestRay) {
  for (const RainbowCase& c : RAINBOW_CASES) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.ex - c.cx << "x" << c.ey - c.cy << " detail " << c.detail);
    const std::vector<int> painted = paint(c), rays = expected_rays(c);
    const std::vector<bool> inside = inside_of(c);
    const double rx = c.rx() + 1, ry = c.ry() + 1;
    int holes = 0, filled = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
      const int x = int(i) % c.width, y = int(i) / c.width;
      if (painted[i] < 0) {
        holes += inside[i];
        continue;
      }
      if (rays[i] >= 0) continue;
      ++filled;
      const double ex = (x - c.cx) / rx, ey = (y - c.cy) / ry;
      ASSERT_LE(ex * ex + ey * ey, 1.0) << "filled outside the ellipse at " << x << "," << y;
      // The nearest ray pixels, ring by ring.
      bool found = false;
      for (int d = 1; d < 8 && !found; ++d) {
        bool ring = false;
        for (int ny = y - d; ny <= y + d; ++ny) {
          for (int nx = x - d; nx <= x + d; ++nx) {
            if (std::max(std::abs(nx - x), std::abs(ny - y)) != d) continue;
            if (nx < 0 || ny < 0 || nx >= c.width || ny >= c.height) continue;
            const int r = rays[size_t(ny) * c.width + nx];
            ring = ring || r >= 0;
            found = found || r == painted[i];
          }
        }
        if (ring) break;
      }
      ASSERT_TRUE(found) << "colour " << painted[i] << " at " << x << "," << y << " is no nearest ray's";
    }
    EXPECT_EQ(holes, 0);
    if (!c.clipped() && c.rx() > 5) {
      EXPECT_GT(filled, 0) << "the rays leave holes near the rim";
    }
  }
}

// The outline and the solid fill are the quarter turn of the description
// exactly: points for the outline, pairs of rows for the fill.
TEST_F(EllipseTest, OutlineAndSolidFillAreTheQuarterTurn) {
  struct Case {
    int width, height;
    bool circle, filled;
    int cx, cy, ex, ey, detail;
  } cases[] = {
      {640, 480, false, false, 320, 240, 600, 460, 25}, {640, 480, false, true, 320, 240, 600, 460, 2},
      {320, 200, false, false, 160, 100, 260, 190, 1},  {320, 200, true, true, 160, 100, 100, 0, 1},
      {640, 400, true, false, 50, 50, 150, 0, 25},      {640, 480, false, true, 20, 30, 120, 130, 2},
  };
  for (const Case& c : cases) {
    use(c.width, c.height);
    const int rx = std::abs(c.cx - c.ex), ry = c.circle ? rx : std::abs(c.cy - c.ey);
    const int n = c.width == 640 ? 2 * c.detail : c.detail;
    const int k = c.filled ? 4 * n : n + 4;
    for (int i = 0; i < 90 * k; ++i) {
      const double theta = i * 3.14159265359 * (1.0 / 180) * (1.0 / k);
      const int dx = int(rx * std::sin(theta)), dy = int(ry * std::cos(theta));
      if (c.filled) {
        draw_line(c.cx + dx, c.cy + dy, c.cx - dx, c.cy + dy, 5, false);
        draw_line(c.cx + dx, c.cy - dy, c.cx - dx, c.cy - dy, 5, false);
      } else {
        for (int sx : {1, -1}) {
          for (int sy : {1, -1}) put_pixel(c.cx + sx * dx, c.cy + sy * dy, 5);
        }
      }
    }
    const std::vector<uint8_t> model = pixels;
    use(c.width, c.height);
    draw_ellipse(c.circle, c.cx, c.cy, c.ex, c.ey, 5, c.filled, false, c.detail);
    EXPECT_EQ(pixels, model) << c.width << " " << rx << "x" << ry << " filled " << c.filled;
  }
}

}  // namespace
