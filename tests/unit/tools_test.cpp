// The painting tools' shared frame step (label, cross-hair, keys) and the
// colour rules of the antialiasing brush.
#include "paint/tools.h"
#include <gtest/gtest.h>
#include <cstring>
#include "input/input.h"
#include "machine/pc/pc.h"
#include "program_fixture.h"

namespace {
std::string label(int x, int y, int ax, int ay) {
  char text[32];
  format_tool_label(x, y, ax, ay, text, sizeof text);
  return text;
}

void set_colour(Palette& palette, int index, int r, int g, int b) {
  palette.rgb[3 * index] = static_cast<uint8_t>(r);
  palette.rgb[3 * index + 1] = static_cast<uint8_t>(g);
  palette.rgb[3 * index + 2] = static_cast<uint8_t>(b);
}
}  // namespace

TEST(ToolLabel, PositionWithoutAnchorSizeWithOne) {
  EXPECT_EQ(label(123, 45, -1, -1), "123-45");
  EXPECT_EQ(label(14, 12, 10, 10), "5-3") << "a box dragged from (10, 10) to (14, 12)";
  EXPECT_EQ(label(10, 10, 14, 12), "5-3") << "dragged the other way";
  EXPECT_EQ(label(7, 7, 7, 7), "1-1");
  EXPECT_EQ(label(0, 479, -1, 0), "0-480") << "each coordinate has its own anchor";
}

using ToolFrameTest = ProgramTest;

TEST_F(ToolFrameTest, CrossHairLeavesThePointerPixelFree) {
  std::memset(screen.work_buffer, 7, visible());
  edit.white_index = 200;
  input.pointer_x = 100;
  input.pointer_y = 50;
  tool_frame(-1, -1);
  const int w = screen.work_width;
  auto at = [&](int x, int y) { return screen.work_buffer[y * w + x]; };
  EXPECT_EQ(at(100, 50), 7);
  for (int y : {0, 49, 51, screen.work_height - 1}) EXPECT_EQ(at(100, y), 200) << y;
  for (int x : {0, 99, 101, w - 1}) EXPECT_EQ(at(x, 50), 200) << x;
  EXPECT_EQ(at(101, 51), 7);
}

TEST_F(ToolFrameTest, KeysChangeTheColourWithinItsRangeAndUndo) {
  struct Case {
    uint8_t colour;
    uint16_t key;
    uint8_t want;
  } cases[] = {
      {31, '+', 32}, {255, '+', 255}, {31, '-', 30}, {0, '-', 0},
      {31, 'x', 31}, {31, 0x3B00, 31},  // F1: an extended key without a command
  };
  for (const Case& c : cases) {
    edit.draw_colour = c.colour;
    machine_push_key(c.key);
    tool_frame(-1, -1);
    EXPECT_EQ(edit.draw_colour, c.want) << c.key;
    EXPECT_FALSE(key_waiting()) << "an extended key is read whole";
  }

  std::memset(current_picture().pixels, 3, PICTURE_BYTES);
  enter_tool();
  std::memset(current_picture().pixels, 9, visible());
  machine_push_key(8);
  tool_frame(-1, -1);
  EXPECT_EQ(current_picture().pixels[0], 3);
  EXPECT_EQ(screen.work_buffer[visible() - 1], 3) << "the work buffer shows it too";
}

class SmoothTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PictureSlot& slot = current_picture();
    for (int i = 0; i < 256; ++i) set_colour(slot.palette, i, 63, 63, 63);
    std::memset(slot.pixels, 1, PICTURE_BYTES);
  }
  uint8_t& pixel(int x, int y) { return current_picture().pixels[y * screen.work_width + x]; }
};

TEST_F(SmoothTest, EdgeColumnsTakeTheirNeighbourFromTheNextRow) {
  Palette& palette = current_picture().palette;
  set_colour(palette, 1, 12, 12, 12);
  set_colour(palette, 2, 60, 60, 60);
  set_colour(palette, 3, 20, 20, 20);  // (4 * 12 + 60) / 6
  const int last = screen.work_width - 1;
  pixel(last, 9) = 2;  // left of (0, 10)
  pixel(0, 21) = 2;    // right of (last, 20)
  smooth_rect(0, 10, 0, 10, false);
  smooth_rect(last, 20, last, 20, false);
  EXPECT_EQ(pixel(0, 10), 3);
  EXPECT_EQ(pixel(last, 20), 3);
  EXPECT_EQ(pixel(1, 10), 1) << "only the rectangle changes";
}

TEST_F(SmoothTest, NearestColourRules) {
  Palette& palette = current_picture().palette;
  set_colour(palette, 1, 0, 0, 0);
  set_colour(palette, 2, 30, 30, 30);  // one pixel of it among black: mean (10, 10, 10)
  set_colour(palette, 4, 10, 10, 13);  // squared distance 9, nearer in red and green
  set_colour(palette, 5, 12, 12, 10);  // squared distance 8
  set_colour(palette, 7, 12, 12, 10);  // as near again: the later one wins
  struct Case {
    bool alt;
    uint8_t want;
  } cases[] = {{false, 7}, {true, 4}};
  for (const Case& c : cases) {
    pixel(50, 50) = 2;
    smooth_rect(50, 50, 50, 50, c.alt);
    EXPECT_EQ(pixel(50, 50), c.want) << c.alt;
  }
}

TEST_F(SmoothTest, RowsAreClampedAndBackwardRectanglesDoNothing) {
  Palette& palette = current_picture().palette;
  set_colour(palette, 1, 12, 12, 12);
  set_colour(palette, 2, 60, 60, 60);
  set_colour(palette, 3, 20, 20, 20);
  pixel(40, 0) = 2;  // above row 1
  smooth_rect(40, -30, 40, 1, false);
  EXPECT_EQ(pixel(40, 1), 3) << "row 1 is the first one smoothed";
  EXPECT_EQ(pixel(40, 0), 2);
  pixel(60, 10) = 2;
  smooth_rect(61, 11, 59, 9, false);
  smooth_rect(59, 11, 61, 9, false);
  EXPECT_EQ(pixel(60, 11), 1);
  EXPECT_EQ(pixel(61, 10), 1);
}

// The label reads on every picture: white_index ink on a box of the
// palette's darkest entry, and beside it the drawing colour framed in
// white_index, on a black and on a white picture alike.
TEST_F(ToolFrameTest, LabelAndSwatchReadOnBlackAndOnWhite) {
  PictureSlot& slot = current_picture();
  for (int i = 0; i < 256; ++i) set_colour(slot.palette, i, i / 4, i / 4, i / 4);  // 0 black ... 255 white
  struct Case {
    const char* what;
    uint8_t picture;
  } cases[] = {{"black picture", 0}, {"white picture", 255}};
  for (const Case& c : cases) {
    std::memset(slot.pixels, c.picture, PICTURE_BYTES);
    enter_tool();
    edit.draw_colour = 100;
    input.pointer_x = 123;
    input.pointer_y = 45;
    load_work(slot.pixels);
    tool_frame(-1, -1);
    const int w = screen.work_width;
    auto at = [&](int x, int y) { return screen.work_buffer[y * w + x]; };
    ASSERT_EQ(edit.white_index, 252) << "the lowest index of the brightest grey";
    // "123-45": six cells of ink and box only, with ink in each of them.
    for (int cell = 0; cell < 6; ++cell) {
      int ink = 0;
      for (int y = 0; y < 8; ++y) {
        for (int x = 8 * cell; x < 8 * cell + 8; ++x) {
          ASSERT_TRUE(at(x, y) == 252 || at(x, y) == 0) << c.what << ": " << x << "," << y;
          ink += at(x, y) == 252;
        }
      }
      EXPECT_GT(ink, 4) << c.what << ": cell " << cell;
    }
    // The swatch right of the text: dark edges, a white_index frame, the colour inside.
    EXPECT_EQ(at(48, 3), 0) << c.what;
    EXPECT_EQ(at(49, 0), 252) << c.what;
    EXPECT_EQ(at(56, 7), 252) << c.what;
    EXPECT_EQ(at(52, 4), 100) << c.what;
    EXPECT_EQ(at(57, 4), 0) << c.what;
    EXPECT_EQ(at(52, 8), 0) << c.what << ": a dark row under the swatch";
    EXPECT_EQ(at(60, 4), c.picture) << c.what << ": the picture after the swatch";
    EXPECT_EQ(at(20, 9), c.picture) << c.what << ": the picture under the label";
  }
}

TEST_F(ToolFrameTest, TheSwatchFollowsPlusAndMinus) {
  input.pointer_x = 5;
  input.pointer_y = 5;
  edit.draw_colour = 31;
  machine_push_key('+');
  tool_frame(-1, -1);  // draws 31, then takes the key
  load_work(current_picture().pixels);
  tool_frame(-1, -1);
  EXPECT_EQ(screen.work_buffer[4 * screen.work_width + 8 * 3 + 4], 32) << "\"5-5\" and the swatch of 32";
}
