// Pixels, rectangles, lines, ellipses and the flood fill, checked against
// literal pictures and small brute-force expectations.
#include <gtest/gtest.h>
#include <cstdint>
#include <queue>
#include <string>
#include <utility>
#include <vector>
#include "gfx/primitives.h"
#include "machine/dos.h"
#include "state/workspace.h"

namespace {

// Points the drawing target at a buffer of its own, clip rectangle the whole
// buffer, editing state at its defaults.
class Canvas : public ::testing::Test {
 protected:
  void use(int width, int height, uint8_t background = 0) {
    pixels.assign(static_cast<size_t>(width) * height, background);
    screen.work_buffer = pixels.data();
    screen.work_width = width;
    screen.work_height = height;
    screen.work_dwords = width * height / 4;
    screen.clip_left = 0;
    screen.clip_top = 0;
    screen.clip_right = width - 1;
    screen.clip_bottom = height - 1;
  }
  void SetUp() override {
    use(16, 8);
    edit = EditState{};
    edit.draw_colour = 31;
    edit.rainbow_first = 0;
    edit.rainbow_last = 31;
    dos_srand(1);
  }
  void TearDown() override { screen.work_buffer = nullptr; }

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * screen.work_width + x]; }
  void set(int x, int y, uint8_t c) { pixels[static_cast<size_t>(y) * screen.work_width + x] = c; }
  int count(uint8_t c) const {
    int n = 0;
    for (uint8_t p : pixels) n += p == c;
    return n;
  }
  // The buffer as rows of characters: '.' for 0, '0' + c otherwise.
  std::vector<std::string> picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < screen.work_height; ++y) {
      std::string row;
      for (int x = 0; x < screen.work_width; ++x) {
        row += at(x, y) == 0 ? '.' : static_cast<char>('0' + at(x, y));
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Draws a picture of '#' (colour 1) and '.' (0) into the buffer's top left.
  void paint(const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) set(int(x), int(y), rows[y][x] == '#' ? 1 : 0);
    }
  }

  std::vector<uint8_t> pixels;
};

using PixelTest = Canvas;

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
  EXPECT_EQ(count(9), 48);
  const std::pair<int, int> corners[] = {{2, 1}, {5, 1}, {2, 4}, {5, 4}};
  for (auto [x, y] : corners) {
    put_pixel(x, y, 7);
    EXPECT_EQ(at(x, y), 7);
    EXPECT_EQ(get_pixel(x, y), 7);
  }
  EXPECT_EQ(count(7), 4);
}

using FillRectTest = Canvas;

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
    draw_line(c.x0, c.y0, c.x1, c.y1, 99, true);
    const int step_x = c.x1 > c.x0 ? 1 : c.x1 < c.x0 ? -1 : 0;
    const int step_y = c.y1 > c.y0 ? 1 : c.y1 < c.y0 ? -1 : 0;
    for (int k = 0; k <= 31; ++k) {
      const int expected = c.first < c.last ? c.first + k : c.first - k;
      ASSERT_EQ(at(c.x0 + k * step_x, c.y0 + k * step_y), expected)
          << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " step " << k;
    }
  }
}

using RectTest = Canvas;

TEST_F(RectTest, OutlineAndFills) {
  use(8, 5);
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
  EXPECT_EQ(at(8, 2), 3);
  EXPECT_EQ(at(2, 10), 3);
  EXPECT_EQ(at(8, 10), 9);

  use(16, 16);
  draw_rect(9, 1, 3, 4, 99, true, true);  // each row ramps from x0 = 9 to x1 = 3
  for (int y = 1; y <= 4; ++y) {
    EXPECT_EQ(at(9, y), 3);
    EXPECT_EQ(at(3, y), 9);
  }
  EXPECT_EQ(count(0), 16 * 16 - 4 * 7);

  use(16, 16);
  draw_rect(5, 1, 5, 9, 99, true, true);  // zero-length rows
  EXPECT_EQ(count(0), 16 * 16);
}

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

using FloodFillTest = Canvas;

// The 4-connected region of (x, y)'s colour, by breadth-first search.
std::vector<bool> region_of(const std::vector<uint8_t>& pixels, int width, int height, int x, int y) {
  std::vector<bool> in(pixels.size(), false);
  const uint8_t target = pixels[static_cast<size_t>(y) * width + x];
  std::queue<std::pair<int, int>> pending;
  pending.push({x, y});
  in[static_cast<size_t>(y) * width + x] = true;
  while (!pending.empty()) {
    auto [px, py] = pending.front();
    pending.pop();
    const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const size_t i = static_cast<size_t>(ny) * width + nx;
      if (in[i] || pixels[i] != target) continue;
      in[i] = true;
      pending.push({nx, ny});
    }
  }
  return in;
}

TEST_F(FloodFillTest, FillsExactlyTheRegionAndStopsAtOtherColours) {
  struct Case {
    std::vector<std::string> shape;
    int x, y;
  } cases[] = {
      {{"..........", ".######...", ".#....#...", ".#.##.#...", ".#.#..#...", ".####.##..",
        "....#....."},
       3, 2},
      {{"..........", ".######...", ".#....#...", ".#.##.#...", ".#.#..#...", ".####.##..",
        "....#....."},
       0, 0},
      {{"#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#"}, 1, 0},  // one pixel
      {{"..#.......", "..#.####..", "..#....#..", "..####.#..", ".......#..", "#######..."}, 9, 0},
  };
  for (const Case& c : cases) {
    use(10, 7);
    paint(c.shape);
    const std::vector<uint8_t> before = pixels;
    const std::vector<bool> region = region_of(before, 10, 7, c.x, c.y);
    flood_fill(c.x, c.y, 7, false);
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(pixels[i], region[i] ? 7 : before[i]) << "start " << c.x << "," << c.y << " pixel " << i;
    }
  }
}

TEST_F(FloodFillTest, RandomPicturesMatchTheBreadthFirstRegion) {
  dos_srand(7);
  for (int round = 0; round < 200; ++round) {
    use(24, 20);
    for (uint8_t& p : pixels) p = dos_rand() % 100 < 40 ? 1 : 0;
    const int x = dos_rand() % 24;
    const int y = dos_rand() % 20;
    const std::vector<uint8_t> before = pixels;
    const std::vector<bool> region = region_of(before, 24, 20, x, y);
    flood_fill(x, y, 9, false);
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(pixels[i], region[i] ? 9 : before[i]) << "round " << round << " pixel " << i;
    }
  }
}

TEST_F(FloodFillTest, OnTheFillColourNothingChanges) {
  for (bool rainbow : {false, true}) {
    use(10, 7);
    paint({"..........", ".######...", ".#....#...", ".######..."});
    edit.rainbow_first = 1;
    edit.rainbow_last = 1;
    const std::vector<uint8_t> before = pixels;
    flood_fill(2, 1, 1, rainbow);
    EXPECT_EQ(pixels, before) << rainbow;
  }
}

// Off the clip rectangle every pixel reads as 0; a fill started there must
// neither cross the wall between two regions nor walk a million rows.
TEST_F(FloodFillTest, AStartOutsideTheClipFillsNothing) {
  const std::pair<int, int> starts[] = {{-5, 3}, {3, -5}, {40, 3}, {3, 40}, {-1000000, -1000000}};
  for (auto [x, y] : starts) {
    use(10, 7);
    for (int row = 0; row < 7; ++row) set(5, row, 1);
    flood_fill(x, y, 7, false);
    EXPECT_EQ(count(7), 0) << x << "," << y;
  }
}

// A corridor with a one-pixel pocket above and below every second column:
// the corridor's scan alone wants 640 seeds, more than the stack holds.
TEST_F(FloodFillTest, AMazeRunsOutOfSeedsAndLeavesPockets) {
  use(640, 480, 1);
  for (int x = 0; x < 640; ++x) set(x, 240, 0);
  for (int x = 0; x < 640; x += 2) {
    for (int y = 200; y <= 280; ++y) set(x, y, 0);
  }
  const std::vector<uint8_t> before = pixels;
  const std::vector<bool> region = region_of(before, 640, 480, 0, 240);
  flood_fill(0, 240, 5, false);
  int unfilled = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (!region[i]) {
      ASSERT_EQ(pixels[i], before[i]) << "outside the region " << i;
    } else {
      unfilled += pixels[i] == 0;
    }
  }
  for (int x = 0; x < 640; ++x) EXPECT_EQ(at(x, 240), 5) << x;
  // The corridor's scan pushes above before below at every second column;
  // the 501 seeds that fit are the pockets at x = 0 ... 498 and the one
  // above x = 500.
  EXPECT_EQ(at(0, 200), 5);
  EXPECT_EQ(at(498, 280), 5);
  EXPECT_EQ(at(500, 200), 5);
  EXPECT_EQ(at(500, 280), 0);
  EXPECT_EQ(at(502, 200), 0);
  EXPECT_EQ(at(638, 280), 0);
  EXPECT_GT(unfilled, 0);
}

TEST_F(FloodFillTest, RainbowOfEqualEndsUsesTwoShades) {
  use(64, 48);
  edit.rainbow_first = 10;
  edit.rainbow_last = 10;
  flood_fill(30, 20, 99, true);
  EXPECT_EQ(count(10) + count(11), 64 * 48);
  EXPECT_GT(count(10), 64 * 48 / 4);
  EXPECT_GT(count(11), 64 * 48 / 4);
}

TEST_F(FloodFillTest, RainbowShadeGrowsWithDistance) {
  // r = 10: one palette step every 4 pixels, plus the random bit.
  use(200, 1);
  edit.rainbow_first = 30;
  edit.rainbow_last = 20;
  flood_fill(0, 0, 99, true);
  for (int x = 0; x < 200; ++x) {
    const int w = x / 4;
    ASSERT_TRUE(at(x, 0) == uint8_t(20 + w) || at(x, 0) == uint8_t(21 + w)) << x << ": " << int(at(x, 0));
  }
}

}  // namespace
