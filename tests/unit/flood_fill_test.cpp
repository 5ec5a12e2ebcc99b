// The flood fill: the region it fills, its rainbow shade, and the order of
// its spans against a model of the fill with a 501-entry seed stack.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>
#include "canvas_fixture.h"
#include "gfx/primitives.h"
#include "machine/dos/dos.h"
#include "state/workspace.h"

namespace {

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

// The fill as a scan-line fill with a seed stack of 501 entries that drops
// the seeds that do not fit, written from its description: it fills pic (w x h)
// from (x, y), drawing the rainbow's random numbers from the program's
// generator, and tells whether a seed was dropped.
bool fixed_stack_fill(std::vector<uint8_t>& pic, int w, int h, int x, int y, uint8_t colour,
                      bool rainbow, int first, int last) {
  auto get = [&](int px, int py) -> uint8_t {
    return px < 0 || py < 0 || px >= w || py >= h ? 0 : pic[static_cast<size_t>(py) * w + px];
  };
  const uint8_t target = get(x, y);
  if (target == colour) return false;
  const int sx = x, sy = y;
  auto shade = [&](int px, int py) -> uint8_t {
    const double d = std::sqrt(double(px - sx) * (px - sx) + double(py - sy) * (py - sy));
    const int r = std::abs(last - first);
    const int step = r == 0 ? 0 : uint8_t(int(d / r * 2.5));
    const int base = std::min(first, last);
    for (;;) {
      const uint8_t s = uint8_t(base + step + dos_rand() % 2);
      if (s > target) return s;
      if (dos_rand() % 100 >= 98) return s;
    }
  };
  std::vector<std::pair<int, int>> stack;
  bool dropped = false;
  auto push = [&](int px, int py) {
    if (stack.size() <= 500) {
      stack.push_back({px, py});
    } else {
      dropped = true;
    }
  };
  for (;;) {
    while (x >= 0 && get(x, y) == target) --x;
    ++x;
    bool above = false, below = false;
    while (x <= w - 1 && get(x, y) == target) {
      const bool had_above = above;
      above = y > 0 && get(x, y - 1) == target;
      if (above && !had_above) push(x, y - 1);
      const bool had_below = below;
      below = y < h - 1 && get(x, y + 1) == target;
      if (below && !had_below) push(x, y + 1);
      pic[static_cast<size_t>(y) * w + x] = rainbow ? shade(x, y) : colour;
      ++x;
    }
    if (stack.empty()) return dropped;
    std::tie(x, y) = stack.back();
    stack.pop_back();
  }
}

// Pictures whose regions have far more pockets than 501 seeds: each is filled
// completely, and only its region.
TEST_F(FloodFillTest, ManyPocketsAreAllFilled) {
  struct Case {
    const char* name;
    int width, height;
    uint8_t (*pixel)(int x, int y);
    int x, y;
  } cases[] = {
      // A corridor with a one-pixel pocket above and below every second column.
      {"comb", 640, 480,
       [](int x, int y) -> uint8_t { return y == 240 || (x % 2 == 0 && y >= 200 && y <= 280) ? 0 : 1; },
       0, 240},
      // Dots on every second pixel of every second row.
      {"dot grid", 640, 480, [](int x, int y) -> uint8_t { return x % 2 == 0 && y % 2 == 0; }, 1, 1},
      {"dot grid 320", 320, 200, [](int x, int y) -> uint8_t { return x % 2 == 0 && y % 2 == 0; }, 1, 0},
      // An ordered dither of two colours, three quarters of one.
      {"dither", 640, 480, [](int x, int y) -> uint8_t { return (x + 2 * y) % 4 == 0 ? 7 : 0; }, 1, 0},
      // A serpentine maze: walls every second row with a gap at alternate ends,
      // and a pocket in every wall cell's neighbour row.
      {"maze", 640, 480,
       [](int x, int y) -> uint8_t {
         if (y % 4 == 1) return x == ((y / 4) % 2 == 0 ? 639 : 0) ? 0 : 1;
         if (y % 4 == 3) return x % 3 == 0 ? 1 : 0;
         return 0;
       },
       5, 0},
  };
  for (const Case& c : cases) {
    use(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) set(x, y, c.pixel(x, y));
    }
    const std::vector<uint8_t> before = pixels;
    std::vector<uint8_t> fixed = pixels;
    EXPECT_TRUE(fixed_stack_fill(fixed, c.width, c.height, c.x, c.y, 5, false, 0, 0))
        << c.name << ": a fixed stack of 501 seeds overflows here";
    const std::vector<bool> region = region_of(before, c.width, c.height, c.x, c.y);
    flood_fill(c.x, c.y, 5, false);
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(pixels[i], region[i] ? 5 : before[i]) << c.name << " pixel " << i % c.width << ","
                                                       << i / c.width;
    }
  }
}

// Wherever a fixed stack of 501 seeds is enough, the fill paints the same
// pixels in the same order: the rainbow's random draws land on the same
// pixels, and the generator is left in the same state.
TEST_F(FloodFillTest, MatchesTheFixedStackFillWhereItDoesNotOverflow) {
  struct Case {
    int width, height, percent_walls;
    bool rainbow;
    int first, last;
  } cases[] = {
      {24, 20, 40, false, 0, 0},   {24, 20, 40, true, 0, 31},  {64, 48, 30, true, 30, 20},
      {64, 48, 20, true, 10, 10},  {120, 90, 35, true, 1, 4},  {120, 90, 10, true, 200, 255},
      {320, 200, 25, true, 0, 31}, {320, 200, 45, false, 0, 0}, {90, 70, 30, true, 2, 1},
  };
  int compared = 0;
  for (const Case& c : cases) {
    for (int round = 0; round < 12; ++round) {
      dos_srand(1000u * unsigned(round) + unsigned(c.width));
      use(c.width, c.height);
      // Walls of colour 1 on 0, with some pixels of colour 2 that rainbow
      // shades may also produce.
      for (uint8_t& p : pixels) {
        const int r = dos_rand() % 100;
        p = r < c.percent_walls ? 1 : r < c.percent_walls + 3 ? 2 : 0;
      }
      const int x = dos_rand() % c.width, y = dos_rand() % c.height;
      const uint8_t colour = uint8_t(dos_rand() % 2 ? 9 : 2);
      edit.rainbow_first = uint8_t(c.first);
      edit.rainbow_last = uint8_t(c.last);
      std::vector<uint8_t> model = pixels;
      const unsigned seed = 77u + unsigned(round);
      dos_srand(seed);
      const bool dropped = fixed_stack_fill(model, c.width, c.height, x, y, colour, c.rainbow, c.first, c.last);
      const int model_next = dos_rand();
      if (dropped) continue;
      dos_srand(seed);
      flood_fill(x, y, colour, c.rainbow);
      ++compared;
      ASSERT_EQ(pixels, model) << c.width << "x" << c.height << " round " << round;
      ASSERT_EQ(dos_rand(), model_next) << c.width << "x" << c.height << " round " << round;
    }
  }
  EXPECT_GE(compared, 80);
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
