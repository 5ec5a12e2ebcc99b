// Ellipses and circles: outline, solid and rainbow fills, checked against
// the ellipse equation and a model of the rays.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

}  // namespace
