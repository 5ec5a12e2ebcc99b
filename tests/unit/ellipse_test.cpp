// Ellipses and circles: outline, solid and rainbow fills, checked against
// the ellipse equation and a model of the rays.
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

// No pixel inside the outline stays unpainted, and every painted pixel there
// has a colour of the ramp (so with a ramp from 1 up, none is 0).
TEST_F(RainbowEllipseTest, LeavesNoPixelInsideTheOutlineUnpainted) {
  for (const RainbowCase& c : RAINBOW_CASES) {
    const std::vector<int> painted = paint(c);
    const std::vector<bool> inside = inside_of(c);
    int holes = 0, off_ramp = 0, enclosed = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
      if (!inside[i]) continue;
      ++enclosed;
      if (painted[i] < 0) {
        ++holes;
      } else if (painted[i] < std::min(c.first, c.last) || painted[i] > std::max(c.first, c.last)) {
        ++off_ramp;
      }
    }
    EXPECT_EQ(holes, 0) << c.width << " " << c.ex - c.cx << "x" << c.ey - c.cy << " detail " << c.detail;
    EXPECT_EQ(off_ramp, 0) << c.width << " " << c.ex - c.cx << "x" << c.ey - c.cy << " detail " << c.detail;
    EXPECT_GT(enclosed, 0);
  }
}

// Each pixel has the colour of a ray from the rim to the centre that passes
// through it: rainbow_first at the rim, rainbow_last at the centre, in
// proportion along the ray's longer axis.  The rim is every pixel of the
// outline and every enclosed pixel beside it; a ray passes through a pixel
// when it comes within one pixel of it across its longer axis.
TEST_F(RainbowEllipseTest, EachPixelHasTheColourOfARayThroughIt) {
  for (const RainbowCase& c : RAINBOW_CASES) {
    if (c.clipped()) continue;  // its rim lies partly off the buffer
    const std::vector<int> painted = paint(c);
    const std::vector<bool> inside = enclosed_by_outline(c.width, c.height, c.cx, c.cy, c.ex, c.ey, c.circle);
    auto enclosed_or_on = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
      return inside[size_t(y) * c.width + x];
    };
    // Rim offsets (a, b), both at least 0, by angle.
    std::vector<std::pair<double, std::pair<int, int>>> rim;
    std::vector<uint8_t> outline(pixels.size(), 0);
    uint8_t* const saved = screen.work_buffer;
    screen.work_buffer = outline.data();
    draw_ellipse(c.circle, c.cx, c.cy, c.ex, c.ey, 1, false, false, 25);
    screen.work_buffer = saved;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool on = outline[size_t(y) * c.width + x] != 0;
        const bool beside = enclosed_or_on(x, y) && (!enclosed_or_on(x - 1, y) || !enclosed_or_on(x + 1, y) ||
                                                     !enclosed_or_on(x, y - 1) || !enclosed_or_on(x, y + 1));
        if (!on && !beside) continue;
        const int a = std::abs(x - c.cx), b = std::abs(y - c.cy);
        rim.push_back({std::atan2(b, a), {a, b}});
      }
    }
    std::sort(rim.begin(), rim.end());
    const double span = c.last - c.first;
    int checked = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
      if (!inside[i]) continue;
      const int x = std::abs(int(i) % c.width - c.cx), y = std::abs(int(i) / c.width - c.cy);
      const int along = std::max(x, y);
      if (along == 0) continue;
      const double angle = std::atan2(y, x), window = 2.0 / along;
      bool found = false;
      for (auto it = std::lower_bound(rim.begin(), rim.end(), std::make_pair(angle - window, std::make_pair(-1, -1)));
           it != rim.end() && it->first <= angle + window && !found; ++it) {
        const auto [a, b] = it->second;
        const int length = std::max(a, b);
        if (length < along) continue;
        // Distance across the longer axis from the ray to the pixel.
        const double across = a >= b ? std::abs(double(y) - double(x) * b / a) : std::abs(double(x) - double(y) * a / b);
        if (across > 1.0) continue;
        const double colour = c.last - along * span / length;
        found = std::abs(painted[i] - colour) <= 1.0;
      }
      ASSERT_TRUE(found) << c.ex - c.cx << "x" << c.ey - c.cy << " detail " << c.detail << ": colour "
                         << painted[i] << " at " << x << "," << y;
      ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(painted[size_t(c.cy) * c.width + c.cx], c.last);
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
