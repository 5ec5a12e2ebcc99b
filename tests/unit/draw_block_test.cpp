// Blocks: taking them, their ownership, and the five puts with their
// clipping, checked against literal pictures and unclipped reference draws.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>
#include "gfx/block.h"
#include "state/workspace.h"

namespace {

// The drawing code works on the global screen, so the fixture lends it a canvas of its own. The
// pointer in screen stays valid only until pixels is assigned again, which is why use() sets both
// together.
class BlockCanvas : public ::testing::Test {
 protected:
  // Starts a fresh canvas filled with one index and opens the clip to all of it. A test that wants
  // a smaller window has to call clip() after use(), not before.
  void use(int width, int height, uint8_t background = 0) {
    pixels.assign(static_cast<size_t>(width) * height, background);
    screen.work_buffer = pixels.data();
    screen.work_width = width;
    screen.work_height = height;
    // The size again, counted in groups of four pixels.
    screen.work_dwords = width * height / 4;
    clip(0, 0, width - 1, height - 1);
  }
  // All four edges belong to the visible area, so a canvas 16 wide is fully open at 0 to 15.
  void clip(int left, int top, int right, int bottom) {
    screen.clip_left = left;
    screen.clip_top = top;
    screen.clip_right = right;
    screen.clip_bottom = bottom;
  }
  void SetUp() override {
    use(16, 16);
    edit = EditState{};
    // The rotated put takes its sines from this table, so it has to be filled before any test
    // turns a block.
    build_sine_table();
  }
  // The vector dies with the fixture, so the global must not go on pointing into it.
  void TearDown() override { screen.work_buffer = nullptr; }

  // The row length comes from screen, so this fits the canvas of the last use(). The position is
  // not checked against the edges.
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * screen.work_width + x]; }
  void set(int x, int y, uint8_t c) { pixels[static_cast<size_t>(y) * screen.work_width + x] = c; }
  // The rectangle as rows of characters: '.' for 0, '0' + c otherwise.
  std::vector<std::string> picture(int x, int y, int w, int h) const {
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
      std::string row;
      for (int k = 0; k < w; ++k) {
        // Values above 9 go on through the character table, so 10 shows as a colon.
        row += at(x + k, y + r) == 0 ? '.' : static_cast<char>('0' + at(x + k, y + r));
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<uint8_t> pixels;
};

// A block from rows of characters: '.' is 0, a digit or letter is '0' + c.
Block make_block(const std::vector<std::string>& rows) {
  // The first row sets the width, so all rows must be at least that long. The digit 0 gives index
  // 0 just as the dot does.
  Block b;
  b.width = static_cast<int32_t>(rows[0].size());
  b.height = static_cast<int32_t>(rows.size());
  b.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(b.width) * b.height);
  for (int r = 0; r < b.height; ++r) {
    for (int k = 0; k < b.width; ++k) {
      const char ch = rows[r][k];
      b.pixels[static_cast<size_t>(r) * b.width + k] = ch == '.' ? 0 : static_cast<uint8_t>(ch - '0');
    }
  }
  return b;
}

Block solid_block(int width, int height) {
  Block b;
  b.width = width;
  b.height = height;
  b.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * height);
  // The values run from 1 to 250 and start again, so none is 0 and every pixel of the block is
  // visible.
  for (int i = 0; i < width * height; ++i) b.pixels[i] = static_cast<uint8_t>(1 + i % 250);
  return b;
}

// Copies width x height pixels, so the block must hold some.
std::vector<uint8_t> contents(const Block& b) {
  return {b.pixels.get(), b.pixels.get() + static_cast<size_t>(b.width) * b.height};
}

using GetBlockTest = BlockCanvas;

TEST_F(GetBlockTest, CornersInEitherOrderTakeTheSameRectangle) {
  use(12, 10);
  // The 120 values are all different, so each one tells which canvas pixel it was taken from.
  for (int i = 0; i < 120; ++i) pixels[i] = static_cast<uint8_t>(i);
  // Both corners belong to the block: columns 2 to 6 make a width of 5 and rows 3 to 8 a height of
  // 6.
  const int corners[][4] = {{2, 3, 6, 8}, {6, 8, 2, 3}, {6, 3, 2, 8}, {2, 8, 6, 3}};
  for (const auto& c : corners) {
    Block b;
    get_block(c[0], c[1], c[2], c[3], b);
    ASSERT_NE(b.pixels, nullptr);
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.height, 6);
    for (int r = 0; r < 6; ++r) {
      for (int k = 0; k < 5; ++k) EXPECT_EQ(b.pixels[r * 5 + k], at(2 + k, 3 + r));
    }
  }
}

TEST_F(GetBlockTest, ARectangleLeavingTheClipLeavesTheBlockEmpty) {
  use(12, 10, 4);
  clip(1, 1, 10, 8);
  // The clip covers columns 1 to 10 and rows 1 to 8. The first four rectangles cross just one edge
  // each, in the order left, top, right, bottom, and by a single pixel. The last lies wholly
  // outside. None of them is trimmed to fit.
  const int corners[][4] = {{0, 2, 5, 5}, {2, 0, 5, 5}, {2, 2, 11, 5}, {2, 2, 5, 9}, {-3, -3, -1, -1}};
  for (const auto& c : corners) {
    Block b;
    get_block(1, 1, 10, 8, b);  // a full block first: retaking must release it
    ASSERT_NE(b.pixels, nullptr);
    get_block(c[0], c[1], c[2], c[3], b);
    EXPECT_EQ(b.pixels, nullptr) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    // Each put must take an empty block and draw nothing, so all 12 x 10 = 120 pixels keep their
    // background 4.
    put_block(3, 3, b);
    draw_block(3, 3, b);
    put_block_additive(3, 3, b);
    put_block_scaled(3, 3, 4, 4, b);
    put_block_rotated(3, 3, b, 30);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 4), 120);
  }
}

TEST_F(GetBlockTest, CopiesOwnTheirPixelsAndMovesEmptyTheSource) {
  Block a = make_block({"12", "34"});
  Block copy = a;
  // Changing the copy must leave the original alone, which fails if both share the same pixels.
  copy.pixels[0] = 9;
  EXPECT_EQ(a.pixels[0], 1);
  EXPECT_EQ(contents(copy), (std::vector<uint8_t>{9, 2, 3, 4}));

  Block assigned = make_block({"5"});
  assigned = a;
  EXPECT_EQ(assigned.width, 2);
  EXPECT_EQ(contents(assigned), contents(a));
  // An assignment that released its own pixels before copying would lose them here.
  assigned = assigned;
  EXPECT_EQ(contents(assigned), contents(a));

  Block moved = std::move(a);
  EXPECT_EQ(a.pixels, nullptr);
  EXPECT_EQ(contents(moved), (std::vector<uint8_t>{1, 2, 3, 4}));

  Block empty;
  Block empty_copy = empty;
  EXPECT_EQ(empty_copy.pixels, nullptr);
  // The target held pixels until now. Assigning an empty block has to drop them and not keep the
  // old picture.
  moved = empty;
  EXPECT_EQ(moved.pixels, nullptr);
}

using PutBlockTest = BlockCanvas;

TEST_F(PutBlockTest, TheThreePutsOverIndexZero) {
  const Block b = make_block({".5", "7."});
  // The block's two zeros tell the puts apart. The opaque one writes them, the see-through one
  // leaves the 3 below, and the additive one adds 0. Its other pixels become 3 + 5 = 8 and 10, the
  // latter shown as a colon.
  struct Case {
    const char* what;
    std::function<void()> put;
    std::vector<std::string> expected;
  } cases[] = {
      {"opaque", [&] { put_block(1, 1, b); }, {"3333", "3.53", "37.3", "3333"}},
      {"see-through", [&] { draw_block(1, 1, b); }, {"3333", "3353", "3733", "3333"}},
      {"additive", [&] { put_block_additive(1, 1, b); }, {"3333", "3383", "3:33", "3333"}},  // 3 + 7 = 10
  };
  for (const Case& c : cases) {
    use(4, 4, 3);
    c.put();
    EXPECT_EQ(picture(0, 0, 4, 4), c.expected) << c.what;
  }
}

TEST_F(PutBlockTest, AdditiveWrapsModulo256) {
  // 100 + 200 = 300 leaves 44 after taking off 256, and 100 + 156 = 256 leaves 0. The pixels on
  // either side must keep their 100.
  use(4, 1, 100);
  Block b;
  b.width = 2;
  b.height = 1;
  b.pixels = std::make_unique<uint8_t[]>(2);
  b.pixels[0] = 200;
  b.pixels[1] = 156;
  put_block_additive(1, 0, b);
  EXPECT_EQ(at(0, 0), 100);
  EXPECT_EQ(at(1, 0), 44);
  EXPECT_EQ(at(2, 0), 0);
  EXPECT_EQ(at(3, 0), 100);
}

TEST_F(PutBlockTest, DrawBlockStickingOutLeftOrAboveStartsAtTheFirstVisiblePixel) {
  const Block b = make_block({"123", "456", "789"});
  use(4, 4);
  // One column and two rows are cut off, so the canvas corner shows the block's column 1 in row 2,
  // the 8, with the 9 beside it.
  draw_block(-1, -2, b);
  EXPECT_EQ(picture(0, 0, 4, 4), (std::vector<std::string>{"89..", "....", "....", "...."}));
  use(4, 4);
  // Two columns are cut off; the last one, 3 6 9, stands at the left edge from row 1 on.
  draw_block(-2, 1, b);
  EXPECT_EQ(picture(0, 0, 4, 4), (std::vector<std::string>{"....", "3...", "6...", "9..."}));
}

TEST_F(PutBlockTest, DrawBlockTakesPositionsAsSixteenBitValues) {
  const Block b = make_block({"12"});
  use(6, 2);
  // 65539 has 3 in its low 16 bits, so the block lands at column 3 instead of far outside.
  draw_block(65536 + 3, 1, b);
  EXPECT_EQ(picture(0, 0, 6, 2), (std::vector<std::string>{"......", "...12."}));
}

using ScaledTest = BlockCanvas;

TEST_F(ScaledTest, StretchesAndShrinksByNearestNeighbour) {
  const Block b = make_block({"12.", "345"});
  // Each target column takes the source column at its number times source width / target width,
  // cut to a whole number. For 3 columns stretched to 5 the steps of 0.6 give 0, 0.6, 1.2, 1.8,
  // 2.4, so columns 0 0 1 1 2 and the row 1122. with its see-through end. Rows work alike: 2
  // stretched to 3 give rows 0 0 1.
  struct Case {
    int w, h;
    std::vector<std::string> expected;
  } cases[] = {
      {6, 4, {"1122..", "1122..", "334455", "334455"}},  // twice in both directions
      {3, 2, {"12.", "345"}},
      {5, 3, {"1122.", "1122.", "33445"}},
      {2, 1, {"12"}},  // columns 0 and 1 (0x18000 >> 16), row 0
      {1, 1, {"1"}},
      {1, 4, {"1", "1", "3", "3"}},
  };
  for (const Case& c : cases) {
    use(8, 6);
    put_block_scaled(1, 1, c.w, c.h, b);
    EXPECT_EQ(picture(1, 1, c.w, c.h), c.expected) << c.w << "x" << c.h;
    // picture() sees only the target rectangle. Counting over the whole canvas also catches pixels
    // drawn beside it; the dots are taken off because index 0 leaves no trace on this background.
    int drawn = 0;
    for (uint8_t p : pixels) drawn += p != 0;
    int expected_drawn = 0;
    for (const std::string& row : c.expected) expected_drawn += int(row.size()) - int(std::count(row.begin(), row.end(), '.'));
    EXPECT_EQ(drawn, expected_drawn) << c.w << "x" << c.h;
  }
}

TEST_F(ScaledTest, ATopLeftIndexZeroDrawsNothingAtOneByOne) {
  use(4, 4, 6);
  // A size of one by one picks the source pixel in the top left corner. It is see-through here, so
  // all 16 pixels keep their 6.
  put_block_scaled(1, 1, 1, 1, make_block({".1", "11"}));
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 6), 16);
}

TEST_F(ScaledTest, NothingAtTheLastColumnOrRowOrWithoutSize) {
  const Block b = make_block({"12", "34"});
  // The canvas has columns 0 to 7 and rows 0 to 5. A start in column 7 or row 5 draws nothing,
  // though that pixel lies inside the clip. The last two cases end at -4 + 4 = 0, just before the
  // first visible column or row.
  struct Case {
    int x, y, w, h;
  } cases[] = {{7, 2, 4, 4}, {2, 5, 4, 4}, {2, 2, 0, 4}, {2, 2, 4, 0}, {2, 2, -3, 4}, {-4, 2, 4, 4},
               {2, -4, 4, 4}};
  for (const Case& c : cases) {
    use(8, 6);
    put_block_scaled(c.x, c.y, c.w, c.h, b);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 48) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

using RotatedTest = BlockCanvas;

TEST_F(RotatedTest, QuarterTurnsAreExact) {
  const Block b = make_block({"123", "456"});
  struct Case {
    int angle;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"123", "456"}},
      {90, {"36", "25", "14"}},  // counter-clockwise on screen
      {180, {"654", "321"}},
      {270, {"41", "52", "63"}},
      {450, {"36", "25", "14"}},  // the same turns from outside 0 ... 359
      {-90, {"41", "52", "63"}},
  };
  for (const Case& c : cases) {
    use(8, 8);
    // The position is the top left corner of the turned picture, not the place of the block's own
    // first pixel. At 90 degrees the 1 lands in the bottom left corner.
    put_block_rotated(2, 3, b, c.angle);
    const int w = int(c.expected[0].size());
    const int h = int(c.expected.size());
    EXPECT_EQ(picture(2, 3, w, h), c.expected) << c.angle;
    // The block has six visible pixels, so 58 of the 64 must stay 0; a pixel drawn outside the
    // expected picture changes the count.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 64 - 6) << c.angle;
  }
}

TEST_F(RotatedTest, ZeroDegreesKeepsTheSeeThroughPixels) {
  use(6, 6, 8);
  put_block_rotated(1, 1, make_block({"1.2", ".3.", "4.5"}), 0);
  EXPECT_EQ(picture(0, 0, 6, 6),
            (std::vector<std::string>{"888888", "818288", "883888", "848588", "888888", "888888"}));
}

// The rotated put worked out here on its own: sines of whole degrees in
// 16.16 (truncated), the four turned corners with shifts toward minus
// infinity, the origin moved by the smallest corner, and the block walked in
// half-pixel steps, each product halved toward zero before the sum; index 0
// see-through, a later pixel over an earlier one, nothing outside the
// clip rectangle.
std::vector<uint8_t> rotated_model(std::vector<uint8_t> canvas, int width, int x, int y, const Block& b, int angle,
                                   int left, int top, int right, int bottom) {
  // The remainder keeps its sign in C++, so 360 is added before the second one: -30 becomes 330,
  // and 725 becomes 5.
  const int a = (angle % 360 + 360) % 360;
  auto sine = [](int degrees) { return static_cast<int64_t>(std::sin(degrees * 3.14159265359 / 180) * 65536); };
  // The cosine is taken as the sine 90 degrees further on, so both are cut to 16.16 in the same
  // way.
  const int64_t s = sine(a), c = sine(a + 90);
  // Division in C++ rounds toward zero, while a right shift of a negative value rounds down. The
  // second branch imitates the shift: -1 gives -1 here, not 0.
  auto floor_shift = [](int64_t v) { return v >= 0 ? v / 65536 : -((-v + 65535) / 65536); };
  const int64_t w = b.width - 1, h = b.height - 1;
  // The corners sit at the first and last pixels, hence width and height less one. A step along a
  // row adds c to x and takes s from y, which turns the block counter-clockwise because y grows
  // downward.
  const int64_t xs[] = {0, floor_shift(w * c), floor_shift(h * s + w * c), floor_shift(h * s)};
  const int64_t ys[] = {0, floor_shift(-w * s), floor_shift(h * c - w * s), floor_shift(h * c)};
  // At 90 degrees a block 3 wide and 2 high has corner rows 0, -2, -2, 0, so its origin moves down
  // by 2 and the topmost pixel lands exactly at y.
  const int64_t ox = x - *std::min_element(xs, xs + 4), oy = y - *std::min_element(ys, ys + 4);
  // Steps of half a pixel read each source pixel up to four times and close the gaps that whole
  // steps would leave in a turned picture. A height of 7 gives i from 0 to 12, and i / 2 is the
  // source row.
  for (int64_t i = 0; i <= 2 * int64_t{b.height} - 2; ++i) {
    for (int64_t j = 0; j <= 2 * int64_t{b.width} - 2; ++j) {
      const uint8_t p = b.pixels[static_cast<size_t>(i / 2 * b.width + j / 2)];
      if (p == 0) continue;
      // The order of rounding decides single pixels. Each product is halved toward zero, so -3
      // becomes -1, and only the sum is rounded down. Joining the products before halving could
      // move a pixel by one.
      const int64_t px = ox + floor_shift(i * s / 2 + j * c / 2), py = oy + floor_shift(i * c / 2 - j * s / 2);
      // The clip lies inside the canvas, so this check also keeps the index in the next line
      // valid.
      if (px < left || py < top || px > right || py > bottom) continue;
      canvas[static_cast<size_t>(py * width + px)] = p;
    }
  }
  return canvas;
}

// Pixel for pixel as the model, at odd angles and the quarter turns, for a
// block with see-through holes, on a background, and cut by the clip
// rectangle on every side.
TEST_F(RotatedTest, EveryAngleMatchesTheModelPixelForPixel) {
  const Block b = make_block({"12.45", "6789.", ".3.56", "98765", "1...2", "34567", "7.8.9"});
  // Most cases leave the 40 x 40 canvas fully open. A start at -3 is cut on the left, the one at
  // 35, 33 on the right and below, and the last case shows only a window of 5 by 5 pixels.
  struct Case {
    int x, y, angle;
    int left, top, right, bottom;
  } cases[] = {
      {10, 10, 1, 0, 0, 39, 39},   {10, 10, 17, 0, 0, 39, 39},  {10, 10, 30, 0, 0, 39, 39},
      {10, 10, 45, 0, 0, 39, 39},  {10, 10, 89, 0, 0, 39, 39},  {10, 10, 90, 0, 0, 39, 39},
      {10, 10, 91, 0, 0, 39, 39},  {10, 10, 133, 0, 0, 39, 39}, {10, 10, 222, 0, 0, 39, 39},
      {10, 10, 300, 0, 0, 39, 39}, {10, 10, 359, 0, 0, 39, 39}, {10, 10, 725, 0, 0, 39, 39},
      {10, 10, -30, 0, 0, 39, 39}, {-3, 5, 60, 0, 0, 39, 39},   {35, 33, 200, 0, 0, 39, 39},
      {8, 8, 37, 10, 11, 14, 15},
  };
  for (const Case& c : cases) {
    use(40, 40, 200);
    clip(c.left, c.top, c.right, c.bottom);
    // The model has to draw over the same background as the real put, so the canvas is copied
    // before the put changes it.
    const std::vector<uint8_t> before = pixels;
    put_block_rotated(c.x, c.y, b, c.angle);
    EXPECT_EQ(pixels, rotated_model(before, 40, c.x, c.y, b, c.angle, c.left, c.top, c.right, c.bottom))
        << c.angle << " degrees at " << c.x << "," << c.y;
  }
}

// The pixels that no path of background pixels connects to the canvas border.
int enclosed_holes(const std::vector<uint8_t>& pixels, int width, int height) {
  // A flood fill from the border: background pixels it cannot reach are enclosed by drawn ones.
  std::vector<bool> reached(pixels.size(), false);
  std::queue<std::pair<int, int>> pending;
  for (int x = 0; x < width; ++x) {
    pending.push({x, 0});
    pending.push({x, height - 1});
  }
  for (int y = 0; y < height; ++y) {
    pending.push({0, y});
    pending.push({width - 1, y});
  }
  while (!pending.empty()) {
    auto [x, y] = pending.front();
    pending.pop();
    // Neighbours are queued without a check and sorted out here when they are taken off, which
    // also deals with the corners that were queued twice.
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    const size_t i = static_cast<size_t>(y) * width + x;
    if (reached[i] || pixels[i] != 0) continue;
    reached[i] = true;
    // Only the four direct neighbours are followed, so a gap closed off on all four sides counts
    // as a hole even if it touches the outside at a corner.
    pending.push({x - 1, y});
    pending.push({x + 1, y});
    pending.push({x, y - 1});
    pending.push({x, y + 1});
  }
  int holes = 0;
  for (size_t i = 0; i < pixels.size(); ++i) holes += pixels[i] == 0 && !reached[i];
  return holes;
}

TEST_F(RotatedTest, BoundingBoxStartsAtThePositionAndLeavesNoHoles) {
  // No pixel of this block is see-through, so a background pixel inside the turned picture can
  // only be a gap left by the rotation.
  const Block b = solid_block(30, 17);
  for (int angle : {0, 17, 45, 90, 133, 180, 222, 270, 300, 359}) {
    // Turned by any angle, the block spans about 34 pixels at most. From 20, 25 it stays clear of
    // the border, where the search for holes has to start.
    use(80, 80);
    put_block_rotated(20, 25, b, angle);
    // Starts inside out, so the first drawn pixel sets all four edges.
    int left = 80, top = 80, right = -1, bottom = -1, drawn = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        if (at(x, y) == 0) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        ++drawn;
      }
    }
    EXPECT_EQ(left, 20) << angle;
    EXPECT_EQ(top, 25) << angle;
    EXPECT_EQ(enclosed_holes(pixels, 80, 80), 0) << angle;
    if (angle % 90 == 0) {
      // A W x H block covers W x H, or H x W after a quarter turn.
      const bool turned = angle % 180 != 0;
      EXPECT_EQ(right - left + 1, turned ? 17 : 30) << angle;
      EXPECT_EQ(bottom - top + 1, turned ? 30 : 17) << angle;
      // Quarter turns map pixels one to one, so exactly 510 are drawn; at other angles the count
      // is not fixed and is not checked.
      EXPECT_EQ(drawn, 30 * 17) << angle;
    }
  }
}

// Every put clipped to an inner window equals the same put drawn unclipped,
// seen through that window, on all four sides.
TEST_F(PutBlockTest, ClippingOnAllFourSidesMatchesTheUnclippedPut) {
  const Block b = make_block({"1.23", "45.6", "7890", "1234", ".5.7"});
  const std::pair<const char*, std::function<void(int, int)>> puts[] = {
      {"put_block", [&](int x, int y) { put_block(x, y, b); }},
      {"draw_block", [&](int x, int y) { draw_block(x, y, b); }},
      {"put_block_additive", [&](int x, int y) { put_block_additive(x, y, b); }},
      {"put_block_scaled", [&](int x, int y) { put_block_scaled(x, y, 7, 9, b); }},
      {"put_block_rotated", [&](int x, int y) { put_block_rotated(x, y, b, 30); }},
  };
  // The window runs from 10 to 20 both ways. Starting at 7 a block crosses its left or top edge,
  // and at 18, 18 its right and bottom ones. The scaled put, 7 by 9, reaches further than the
  // others and crosses the right edge from 17 too. The last two positions lie wholly outside.
  const std::pair<int, int> positions[] = {{7, 12}, {12, 7}, {17, 12}, {12, 17}, {7, 7}, {18, 18},
                                           {0, 0},  {25, 12}};
  for (const auto& [name, put] : puts) {
    for (auto [x, y] : positions) {
      use(30, 30, 2);
      put(x, y);
      // A copy, because the next use() fills the canvas again. That call also opens the clip, so
      // the window has to be set after it.
      const std::vector<uint8_t> unclipped = pixels;
      use(30, 30, 2);
      clip(10, 10, 20, 20);
      put(x, y);
      for (int py = 0; py < 30; ++py) {
        for (int px = 0; px < 30; ++px) {
          const bool inside = px >= 10 && px <= 20 && py >= 10 && py <= 20;
          // Inside the window the pixel must equal the unclipped draw, which also shows that
          // cutting does not shift the block; outside, the background 2 must remain.
          ASSERT_EQ(at(px, py), inside ? unclipped[py * 30 + px] : 2)
              << name << " at " << x << "," << y << ", pixel " << px << "," << py;
        }
      }
    }
  }
}

}  // namespace
