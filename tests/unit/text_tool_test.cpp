// The text tool where a scenario is clumsy: the line's store and its keys,
// cell sizes from the zoom, a zoom to 0 pixels, and Enter on the bottom row.
#include "paint/text_tool.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "program_fixture.h"
#include "ui/font.h"

TEST(TextLine, KeysEditTheLineWithinItsStore) {
  char store[TEXT_LINE_BYTES + 8];
  std::memset(store, '#', sizeof store);
  char* line = store;
  line[0] = '\0';
  edit_text_line(line, 8);
  EXPECT_STREQ(line, "") << "Backspace on an empty line";
  for (int key : {int{'A'}, int{'b'}, 7, 13, 31, 200, int{' '}}) edit_text_line(line, key);
  EXPECT_EQ(std::string(line), std::string("Ab\xC8 ")) << "codes below 32 are ignored, 200 is kept";
  edit_text_line(line, 8);
  EXPECT_STREQ(line, "Ab\xC8");
  edit_text_line(line, 27);
  EXPECT_STREQ(line, "");
  for (int i = 0; i < 300; ++i) edit_text_line(line, 'x');
  EXPECT_EQ(std::strlen(line), static_cast<size_t>(TEXT_LINE_BYTES - 1)) << "a full line stops growing";
  for (size_t i = TEXT_LINE_BYTES; i < sizeof store; ++i) EXPECT_EQ(store[i], '#') << i;
  edit_text_line(line, 8);
  edit_text_line(line, 'y');
  EXPECT_EQ(line[TEXT_LINE_BYTES - 2], 'y') << "room again after a Backspace";
}

TEST(TextZoom, CellSizesFromPointerAndAnchor) {
  struct Case {
    int pointer, anchor;
    uint8_t want;
  } cases[] = {
      {116, 100, 16}, {102, 100, 2}, {101, 100, 2}, {100, 100, 2}, {50, 100, 2},
      {400, 100, 44},  // 300 keeps its low 8 bits
      {355, 100, 255}, {356, 100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(zoomed_cell_size(c.pointer, c.anchor), c.want) << c.pointer;
}

using TextToolTest = ProgramTest;

// A zoom of 256 pixels leaves cells 0 wide, which draw nothing; Enter near
// the bottom keeps the pointer on the screen.
TEST_F(TextToolTest, ZeroWideCellsAndTheBottomRow) {
  TearDown();
  ASSERT_TRUE(machine_load_script_text(
      "wait 50\n"
      "mouse 0 10\nkey A\nwait 20\n"
      "alt down\nwait 20\nmouse 256 20\nwait 20\nalt up\n"
      "mouse 0 10\nwait 20\nkey Enter\nwait 20\n"
      "mouse 100 196\nwait 20\nkey Enter\nwait 20\n"
      "press right\nrelease\nwait 1000\n"));
  machine_start_script();
  ASSERT_TRUE(startup());
  std::memset(current_picture().pixels, 5, PICTURE_BYTES);
  text_tool();
  EXPECT_EQ(text_font.cell_width, 0);
  EXPECT_EQ(text_font.cell_height, 10);
  const std::vector<uint8_t> want(visible(), 5);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), current_picture().pixels)) << "nothing drawn";
  EXPECT_EQ(input.pointer_x, 100);
  EXPECT_EQ(input.pointer_y, screen.clip_bottom);
  EXPECT_EQ(workspace.undo_buffer[0], 5) << "the tool took the snapshot";
}
