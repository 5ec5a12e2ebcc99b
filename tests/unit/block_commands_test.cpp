// The block commands where a scenario is clumsy: what a take counts as, the
// block state at start-up, mirroring odd and even sizes, the turned bounding
// box against the rotated put, and sizes that do not fit the display.
#include "paint/block_commands.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "machine/frontend/frontend.h"
#include "program_fixture.h"

namespace {
// Pixel i gets i % 250 + 1, which runs from 1 to 250 and leaves 0 out, so a 0 in a cleared work
// buffer can only be a spot the block did not reach. The values repeat after 250 pixels; the 200
// pixels of a 20 x 10 block are all different.
Block make_block(int width, int height) {
  Block block;
  block.width = width;
  block.height = height;
  block.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * height);
  for (int i = 0; i < width * height; ++i) block.pixels[i] = static_cast<uint8_t>(i % 250 + 1);
  return block;
}

// Returns a copy, so a state taken before an in-place change can be compared after it. A block
// without pixels gives an empty vector instead of a range built on a null pointer.
std::vector<uint8_t> pixels_of(const Block& block) {
  if (block.pixels == nullptr) return {};
  return {block.pixels.get(), block.pixels.get() + static_cast<size_t>(block.width) * block.height};
}

// A started program whose input comes from a script; the script must outlast
// every input the commands under test ask for.
class ScriptedProgramTest : public ProgramTest {
 protected:
  // Empty on purpose: ProgramTest::SetUp must not run before the script is known. Each test calls
  // start() first.
  void SetUp() override {}
  void start(const std::string& script) {
    start_with_script(script);
    // Written after the start, so the known pattern replaces whatever picture the start left. The
    // values are 1 to 7, without 0.
    for (size_t i = 0; i < visible(); ++i) {
      current_picture().pixels[i] = static_cast<uint8_t>(i % 7 + 1);
    }
  }
};
}  // namespace

TEST(BlockState, StartsWithNoBlockGrabbed) {
  // Begins from a dirty state, so that each of the three values checked below has to be changed by
  // the reset.
  blocks.block_taken = true;
  blocks.current_block = make_block(3, 3);
  reset_block_state();
  EXPECT_FALSE(blocks.block_taken);
  EXPECT_EQ(blocks.current_block.pixels, nullptr);
  EXPECT_EQ(blocks.current_block.width, 0);
}

TEST(MirrorBlock, TwiceRestoresAndOnceReverses) {
  // With an odd side the middle row or column maps onto itself, with an even one everything moves,
  // and with a side of 1 one axis has nothing to swap.
  struct Case {
    int width, height;
  } cases[] = {{1, 1}, {1, 5}, {5, 1}, {4, 3}, {3, 4}, {7, 7}};
  for (const Case& c : cases) {
    for (MirrorAxis axis : {MirrorAxis::LeftToRight, MirrorAxis::TopToBottom}) {
      Block block = make_block(c.width, c.height);
      const std::vector<uint8_t> before = pixels_of(block);
      mirror_pixels(block, axis);
      for (int i = 0; i < c.height; ++i) {
        for (int j = 0; j < c.width; ++j) {
          // Index in the old pixels that must now stand at (j, i). In a block 4 wide and 3 high, j
          // = 0 comes from column 3 left to right, and i = 0 comes from row 2 top to bottom.
          const int from = axis == MirrorAxis::LeftToRight ? i * c.width + (c.width - 1 - j)
                                                           : (c.height - 1 - i) * c.width + j;
          ASSERT_EQ(block.pixels[i * c.width + j], before[from]) << c.width << "x" << c.height;
        }
      }
      mirror_pixels(block, axis);
      EXPECT_EQ(pixels_of(block), before) << c.width << "x" << c.height;
    }
  }
  // A block that holds nothing must pass through the mirroring and still hold nothing.
  Block empty;
  mirror_pixels(empty, MirrorAxis::TopToBottom);
  EXPECT_EQ(empty.pixels, nullptr);
}

using RotateTest = ProgramTest;

// The outline and the applied block must cover exactly what the rotated put draws.
TEST_F(RotateTest, ExtentIsTheFootprintOfTheRotatedPut) {
  const Block block = make_block(20, 10);
  // The right angles, angles within each quadrant, and one degree to either side of the full turn.
  for (int angle : {0, 1, 10, 45, 90, 135, 180, 200, 270, 300, 359}) {
    // Without this the pixels of the previous angle would widen the box measured below.
    std::memset(screen.work_buffer, 0, visible());
    put_block_rotated(0, 0, block, angle);
    // The box starts inside out, so the first pixel found sets all four sides. If nothing was
    // drawn, min_x stays at work_width and the check against 0 fails.
    int max_x = -1, max_y = -1, min_x = screen.work_width, min_y = screen.work_height;
    for (int y = 0; y < screen.work_height; ++y) {
      for (int x = 0; x < screen.work_width; ++x) {
        if (screen.work_buffer[y * screen.work_width + x] == 0) continue;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    }
    int right = 0, bottom = 0;
    // right and bottom are the last column and row covered, not sizes. At 90 degrees the 20 x 10
    // block gives 9 and 19, hence the + 1 in the checks after the loop.
    rotated_extent(block, angle, right, bottom);
    EXPECT_EQ(min_x, 0) << angle;
    EXPECT_EQ(min_y, 0) << angle;
    EXPECT_EQ(right, max_x) << angle;
    EXPECT_EQ(bottom, max_y) << angle;
  }
  int right = 0, bottom = 0;
  rotated_extent(block, 90, right, bottom);
  EXPECT_EQ(right + 1, 10);
  EXPECT_EQ(bottom + 1, 20) << "at 90 degrees W x H becomes H x W";
}

using TakeTest = ScriptedProgramTest;

TEST_F(TakeTest, OnlyTakesWiderThanTwoPixelsCount) {
  // Pointer moves in 320 x 200: drags of 2, 3 and 2 pixels (leftwards) width.
  start(
      "wait 100\n"
      "mouse 10 10\npress left\nmouse 11 20\nrelease\n"
      "mouse 10 10\npress left\nmouse 12 20\nrelease\n"
      "mouse 10 10\npress left\nmouse 9 20\nrelease\n"
      "wait 1000\n");
  current_picture().palette.rgb[5] = 33;
  struct Case {
    int x1;
    bool taken;
  } cases[] = {{11, false}, {12, true}, {9, true}};
  // Each take uses up the next drag of the script, so the cases must stand in the order of the
  // drags.
  for (const Case& c : cases) {
    take_block();
    EXPECT_EQ(blocks.block_taken, c.taken) << c.x1;
    const Block& block = blocks.current_block;
    ASSERT_NE(block.pixels, nullptr) << "a narrow take still stores the block";
    // Both ends of a drag belong to the block: from 10 to 12 is 3 columns, and from row 10 to row
    // 20 is 11 rows.
    EXPECT_EQ(block.width, std::abs(c.x1 - 10) + 1);
    EXPECT_EQ(block.height, 11);
    const int x0 = std::min(10, c.x1);
    // The first stored pixel is the top-left one whichever way the drag went; for the leftward
    // drag that is column 9 of row 10.
    EXPECT_EQ(block.pixels[0], current_picture().pixels[10 * screen.work_width + x0]);
    EXPECT_EQ(blocks.block_palette.rgb[5], 33) << "and its palette";
  }
}

using ZoomTest = ScriptedProgramTest;

// ALT sizes that do not fit the display, and an empty block, leave the block empty.
TEST_F(ZoomTest, SizesThatDoNotFitLeaveTheBlockEmpty) {
  start(
      "wait 100\nalt down\n"
      "mouse 200 50\npress left\nrelease\n"
      "mouse 2 50\npress left\nrelease\n"
      "mouse 30 40\npress left\nrelease\n"
      "wait 1000\n");
  struct Case {
    int width, height;  // 0: empty
  } cases[] = {{10, 100}, {10, 3}, {0, 0}};
  for (const Case& c : cases) {
    // The zoom before left the block empty, so each round sets up the flag and the block anew.
    blocks.block_taken = true;
    if (c.width > 0) {
      blocks.current_block = make_block(c.width, c.height);
    } else {
      release_block(blocks.current_block);
    }
    zoom_block();
    EXPECT_EQ(blocks.current_block.pixels, nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(blocks.current_block.width, 0);
    // Also when nothing comes of the zoom, the work buffer must point at the work area again on
    // return.
    EXPECT_EQ(screen.work_buffer, screen.work_area);
  }
}

using RotateApplyTest = ScriptedProgramTest;

TEST_F(RotateApplyTest, ATurnLargerThanTheDisplayKeepsItsTopLeftPart) {
  start("wait 100\nmouse 45 50\npress left\nrelease\nwait 1000\n");
  blocks.block_taken = true;
  // A block as large as the display has no room to turn in, so the result is cut to the display's
  // width and height.
  blocks.current_block = make_block(screen.work_width, screen.work_height);
  rotate_block();
  EXPECT_EQ(blocks.current_block.width, screen.work_width);
  EXPECT_EQ(blocks.current_block.height, screen.work_height);
  // The block's centre turns to (184, 183); the top-left corner stays background.
  ASSERT_NE(edit.black_index, blocks.current_block.pixels[183 * screen.work_width + 184]);
  EXPECT_EQ(blocks.current_block.pixels[0], edit.black_index) << "the corner lies outside the turned block";
}
