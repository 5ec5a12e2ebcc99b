// Pixels, rectangles and lines, checked against literal pictures and small
// brute-force expectations.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "canvas_fixture.h"
#include "gfx/primitives.h"
#include "state/workspace.h"

namespace {

using PixelTest = Canvas;

// The canvas is filled with 9, so a read outside the clip that returned the buffer's value would
// differ from the expected 0. The first four outside points are one step past each edge and still
// within the buffer.
TEST_F(PixelTest, PutAndGetStayInsideTheClipRectangle) {
  use(8, 6, 9);
  screen.clip_left = 2;
  screen.clip_top = 1;
  screen.clip_right = 5;
  screen.clip_bottom = 4;
  const std::pair<int, int> outside[] = {{1, 2}, {6, 2}, {3, 0}, {3, 5}, {-1, -1}, {100000, 3}};
  for (auto [x, y] : outside) {
    put_pixel(x, y, 7);
    EXPECT_EQ(get_pixel(x, y), 0) << x << "," << y;
  }
  // All 8 * 6 pixels keep their 9, so none of the rejected writes landed elsewhere.
  EXPECT_EQ(count(9), 48);
  const std::pair<int, int> corners[] = {{2, 1}, {5, 1}, {2, 4}, {5, 4}};
  for (auto [x, y] : corners) {
    put_pixel(x, y, 7);
    EXPECT_EQ(at(x, y), 7);
    EXPECT_EQ(get_pixel(x, y), 7);
  }
  // The clip edges themselves are drawable: all four corners take the colour, and nothing else
  // does.
  EXPECT_EQ(count(7), 4);
}

using FillRectTest = Canvas;

// The model sorts the corners with min and max, and clipping follows from looping over canvas
// pixels only. For example, (10, 5)-(40, 40) leaves columns 10 to 15 and rows 5 to 7.
TEST_F(FillRectTest, MatchesTheClippedRectangleInAnyCornerOrder) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {
      {2, 1, 5, 3}, {5, 3, 2, 1}, {5, 1, 2, 3}, {-4, -2, 3, 2},  {10, 5, 40, 40},
      {7, 7, 7, 7}, {-5, 0, -1, 7}, {16, 0, 20, 7}, {0, 8, 15, 9}, {-100, -100, 100, 100},
  };
  for (const Case& c : cases) {
    use(16, 8);
    fill_rect(c.x0, c.y0, c.x1, c.y1, 4);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= std::min(c.x0, c.x1) && x <= std::max(c.x0, c.x1) &&
                            y >= std::min(c.y0, c.y1) && y <= std::max(c.y0, c.y1);
        ASSERT_EQ(at(x, y), inside ? 4 : 0) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1
                                            << " at " << x << "," << y;
      }
    }
  }
}

using LineTest = Canvas;

// A single step in each of the eight directions must set both ends and nothing more, hence 2
// pixels.
TEST_F(LineTest, ShortLinesSetTheirEndPoints) {
  struct Case {
    int x0, y0, x1, y1;
    int pixels_set;
  } cases[] = {
      {4, 4, 4, 4, 0},  // coinciding end points: nothing at all
      {4, 4, 5, 4, 2}, {4, 4, 3, 4, 2}, {4, 4, 4, 5, 2}, {4, 4, 4, 3, 2},
      {4, 4, 5, 5, 2}, {4, 4, 3, 3, 2}, {4, 4, 5, 3, 2}, {4, 4, 3, 5, 2},
  };
  for (const Case& c : cases) {
    use(16, 8);
    draw_line(c.x0, c.y0, c.x1, c.y1, 6, false);
    EXPECT_EQ(count(6), c.pixels_set) << c.x1 << "," << c.y1;
    if (c.pixels_set > 0) {
      EXPECT_EQ(at(c.x0, c.y0), 6) << c.x1 << "," << c.y1;
      EXPECT_EQ(at(c.x1, c.y1), 6) << c.x1 << "," << c.y1;
    }
  }
}

// The DDA's repeated double additions decide the pixels: 0.3 added ten times
// stays below 3, so the line to (10, 3) ends one row short; and y is truncated
// toward zero, so a line from above the buffer enters row 0 early.
TEST_F(LineTest, DoubleArithmeticDecidesThePixels) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::string> expected;
  } cases[] = {
      {0, 0, 10, 3, {"1111............", "....111.........", ".......1111.....", "................"}},
      // drawn backwards the loop still starts at the left end: the same pixels
      {10, 3, 0, 0, {"1111............", "....111.........", ".......1111.....", "................"}},
      {0, -1, 4, 0, {".1111...........", "................", "................", "................"}},
      {1, 0, 3, 3, {".1..............", ".1..............", "..1.............", "..1............."}},
  };
  for (const Case& c : cases) {
    use(16, 4);
    // In the last case y is the longer axis and x grows by 2/3 a row: 1, 1.67, 2.33, then a sum
    // just under 3, truncated to columns 1, 1, 2, 2. In the third, y reaches -0.75 at x = 1, which
    // truncates to row 0.
    draw_line(c.x0, c.y0, c.x1, c.y1, 1, false);
    EXPECT_EQ(picture(), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST_F(LineTest, RainbowRunsFromFirstAtTheStartToLastAtTheEnd) {
  use(40, 40);
  struct Case {
    int x0, y0, x1, y1;
    uint8_t first, last;
  } cases[] = {
      {0, 0, 31, 0, 0, 31},    // left to right
      {31, 1, 0, 1, 0, 31},    // right to left: 0 at x = 31
      {2, 0, 2, 31, 0, 31},    // y-major downward
      {3, 31, 3, 0, 0, 31},    // y-major upward
      {0, 5, 31, 5, 31, 0},    // a descending range
  };
  for (const Case& c : cases) {
    use(40, 40);
    edit.rainbow_first = c.first;
    edit.rainbow_last = c.last;
    // The plain colour 99 lies outside each ramp, so it would show up if the rainbow flag were
    // ignored.
    draw_line(c.x0, c.y0, c.x1, c.y1, 99, true);
    const int step_x = c.x1 > c.x0 ? 1 : c.x1 < c.x0 ? -1 : 0;
    const int step_y = c.y1 > c.y0 ? 1 : c.y1 < c.y0 ? -1 : 0;
    for (int k = 0; k <= 31; ++k) {
      // The lines are 32 pixels long and the ramps span 31, so the colour changes by exactly one
      // per pixel, counted from the first end point given, not from the left or top.
      const int expected = c.first < c.last ? c.first + k : c.first - k;
      ASSERT_EQ(at(c.x0 + k * step_x, c.y0 + k * step_y), expected)
          << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " step " << k;
    }
  }
}

using RectTest = Canvas;

TEST_F(RectTest, OutlineAndFills) {
  use(8, 5);
  // The lower right corner comes first, so the outline must not depend on corner order.
  draw_rect(6, 3, 1, 1, 2, false, false);
  EXPECT_EQ(picture(), (std::vector<std::string>{"........", ".222222.", ".2....2.", ".222222.",
                                                 "........"}));
  use(8, 5);
  draw_rect(6, 3, 1, 1, 2, true, false);
  EXPECT_EQ(picture(), (std::vector<std::string>{"........", ".222222.", ".222222.", ".222222.",
                                                 "........"}));
}

TEST_F(RectTest, RainbowOutlineCornersAndRainbowRows) {
  use(16, 16);
  edit.rainbow_first = 3;
  edit.rainbow_last = 9;
  draw_rect(2, 2, 8, 10, 99, false, true);
  EXPECT_EQ(at(2, 2), 3);
  // Two sides meet at each corner and the one drawn last decides its colour, so changing the order
  // or direction of the sides can change these values.
  EXPECT_EQ(at(8, 2), 3);
  EXPECT_EQ(at(2, 10), 3);
  EXPECT_EQ(at(8, 10), 9);

  use(16, 16);
  draw_rect(9, 1, 3, 4, 99, true, true);  // each row ramps from x0 = 9 to x1 = 3
  for (int y = 1; y <= 4; ++y) {
    EXPECT_EQ(at(9, y), 3);
    EXPECT_EQ(at(3, y), 9);
  }
  // Four rows of 9 - 3 + 1 = 7 pixels are painted, and the ramp 3 ... 9 contains no 0 that could
  // be mistaken for background.
  EXPECT_EQ(count(0), 16 * 16 - 4 * 7);

  use(16, 16);
  draw_rect(5, 1, 5, 9, 99, true, true);  // zero-length rows
  // Each row is a line whose end points coincide, which draws nothing, so a rainbow fill one
  // column wide leaves the canvas empty. fill_rect differs: its single-pixel case does set the
  // pixel.
  EXPECT_EQ(count(0), 16 * 16);
}

}  // namespace
