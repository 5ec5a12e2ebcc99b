// The lens where a scenario is clumsy: the area before its first placing,
// the magnifier box kept on a 320 x 200 screen, the view's clamping, strip
// and colour box, and what ends an area choice.
#include "paint/lens.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "program_fixture.h"

namespace {
uint8_t picture_colour(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 3) % 250 + 1); }

class LensTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fill_picture();
  }
  // Starts over with input from a script that outlasts what the test asks for.
  void start(const std::string& script) {
    TearDown();
    start_with_script(script);
    fill_picture();
  }
  void fill_picture() {
    for (int y = 0; y < screen.work_height; ++y) {
      for (int x = 0; x < screen.work_width; ++x) {
        current_picture().pixels[y * screen.work_width + x] = picture_colour(x, y);
      }
    }
  }
  static uint8_t shown(int x, int y) { return screen.work_buffer[y * screen.work_width + x]; }
};
}  // namespace

TEST_F(LensTest, FirstViewShowsTheTopLeftCorner) {
  EXPECT_EQ(lens.lens_x, -1) << "not placed yet";
  draw_lens_view();
  EXPECT_EQ(lens.lens_x, 0);
  EXPECT_EQ(lens.lens_y, 0);
  EXPECT_EQ(shown(0, 0), picture_colour(0, 0));
  EXPECT_EQ(shown(319, 189), picture_colour(31, 18));
}

TEST_F(LensTest, ViewClampsTheAreaAndDrawsStripAndColourBox) {
  struct Case {
    int x, y, want_x, want_y;
  } cases[] = {{289, 182, 288, 181}, {1000, -5, 288, 0}, {-3, 90, 0, 90}, {17, 181, 17, 181}};
  edit.draw_colour = 77;
  for (const Case& c : cases) {
    lens.lens_x = c.x;
    lens.lens_y = c.y;
    draw_lens_view();
    EXPECT_EQ(lens.lens_x, c.want_x) << c.x;
    EXPECT_EQ(lens.lens_y, c.want_y) << c.y;
    for (int j : {0, 13, 31}) {
      for (int i : {0, 7, 18}) {
        const uint8_t want = picture_colour(c.want_x + j, c.want_y + i);
        ASSERT_EQ(shown(10 * j, 10 * i), want) << c.x << "," << c.y;
        ASSERT_EQ(shown(10 * j + 9, 10 * i + 9), want) << c.x << "," << c.y;
      }
    }
  }
  for (int x : {0, 100, 255}) {
    EXPECT_EQ(shown(x, 190), x);
    EXPECT_EQ(shown(x, 199), x);
  }
  EXPECT_EQ(shown(256, 190), 77);
  EXPECT_EQ(shown(319, 199), 77);
}

// The box keeps its outline on the screen; it always shows the 32 x 19 pixels
// from the pointer, taken back from the right and bottom edges.
TEST_F(LensTest, MagnifierStaysOnScreen) {
  struct Case {
    int x, y;           // pointer
    int from_x, from_y; // first pixel shown
    int box_x, box_y;   // where it is shown
  } cases[] = {
      {0, 0, 0, 0, 1, 1},
      {319, 199, 288, 181, 255, 161},
      {100, 50, 100, 50, 85, 41},
      {280, 5, 280, 5, 255, 1},
  };
  edit.white_index = 250;
  for (const Case& c : cases) {
    std::memset(screen.work_buffer, 0, visible());
    draw_magnifier(c.x, c.y);
    for (int j = 0; j < LENS_ROWS; ++j) {
      for (int i = 0; i < LENS_COLUMNS; ++i) {
        const uint8_t want = picture_colour(c.from_x + i, c.from_y + j);
        ASSERT_EQ(shown(c.box_x + 2 * i, c.box_y + 2 * j), want) << c.x << "," << c.y;
        ASSERT_EQ(shown(c.box_x + 2 * i + 1, c.box_y + 2 * j + 1), want) << c.x << "," << c.y;
      }
    }
    EXPECT_EQ(shown(c.box_x - 1, c.box_y - 1), 250) << c.x << "," << c.y;
    EXPECT_EQ(shown(c.box_x + 64, c.box_y + 38), 250) << c.x << "," << c.y;
    EXPECT_EQ(shown(c.box_x + 65 <= 319 ? c.box_x + 65 : c.box_x - 2, c.box_y), 0)
        << "nothing beyond the outline";
  }
}

// Left places the area (at most work_width - 31, work_height - 18), also with
// the other button held; the right button alone keeps it and ends the choice.
TEST_F(LensTest, AreaChoiceEndsOnAnyButton) {
  start(
      "wait 50\n"
      "mouse 319 199\npress left\nrelease\n"
      "mouse 40 60\npress right\nrelease\n"
      "mouse 50 70\npress both\nrelease\n"
      "mouse 60 80\npress middle\nrelease\n"
      "wait 1000\n");
  struct Case {
    bool placed;
    int x, y;
  } cases[] = {{true, 289, 182}, {false, 289, 182}, {true, 50, 70}, {true, 50, 70}};
  for (const Case& c : cases) {
    current_picture().pixels[5] = 9;
    EXPECT_EQ(choose_lens_area(), c.placed) << c.x;
    EXPECT_EQ(lens.lens_x, c.x);
    EXPECT_EQ(lens.lens_y, c.y);
    EXPECT_EQ(workspace.undo_buffer[5], 9) << "each choice takes a new snapshot";
    while (input.pointer_buttons != 0) poll_mouse();
  }
}

// In 320 x 200 the strip and colour box span the whole bottom; the right
// button on a cell picks the colour of its picture pixel.
TEST_F(LensTest, ColourPicksInTheView) {
  const std::string leave = "press both\nrelease\nwait 20\npress right\nrelease\n";
  start("wait 50\n"
        "mouse 10 10\npress left\nrelease\nmouse 35 45\npress right\nrelease\n" + leave +
        "mouse 10 10\npress left\nrelease\nmouse 300 195\npress left\nrelease\n" + leave +
        "mouse 10 10\npress left\nrelease\nmouse 120 199\npress left\nrelease\n" + leave +
        "wait 1000\n");
  const uint8_t wants[] = {picture_colour(13, 14), 255, 120};
  for (uint8_t want : wants) {
    lens_command();
    EXPECT_EQ(edit.draw_colour, want);
    EXPECT_EQ(lens.lens_x, 10);
  }
  EXPECT_EQ(current_picture().pixels[14 * screen.work_width + 13], picture_colour(13, 14))
      << "picking changes no pixel";
}

// The keys of the view: the arrows move the area one pixel, not past the
// picture's top and left; "+" and "-" stop at 255 and 0; Space runs the area
// choice again, and ended with the right button it leaves the view for the
// next area choice, which the right button ends too, keeping the area.
TEST_F(LensTest, ViewKeysMoveTheAreaAndSpaceGoesBackToTheChoice) {
  start("wait 50\n"
        "mouse 0 0\npress left\nrelease\nwait 20\n"
        "key Up\nkey Left\nkey Right\nkey Right\nkey Right\nkey Left\nkey Down\nkey Down\n"
        "key +\nkey -\nkey -\n"
        "key Space\nwait 20\npress right\nrelease\nwait 20\n"
        "press right\nrelease\n"
        "wait 1000\n");
  edit.draw_colour = 255;
  lens_command();
  EXPECT_EQ(lens.lens_x, 2);
  EXPECT_EQ(lens.lens_y, 2);
  EXPECT_EQ(edit.draw_colour, 253);
  EXPECT_EQ(input.pointer_buttons, 0);
}

TEST_F(LensTest, ArrowsPastTheRightAndBottomAreTakenBackByTheView) {
  start("wait 50\n"
        "mouse 319 199\npress left\nrelease\nwait 20\n"
        "key Right\nkey Right\nkey Down\nkey Down\nwait 20\n"
        "press both\nrelease\nwait 20\npress right\nrelease\n"
        "wait 1000\n");
  lens_command();
  // Placed at (289, 182), clamped to (288, 181) by each view: the arrows add
  // one at a time and the next view takes it back.
  EXPECT_EQ(lens.lens_x, 288);
  EXPECT_EQ(lens.lens_y, 181);
  EXPECT_EQ(edit.draw_colour, 31);
}

