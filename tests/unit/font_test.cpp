// Fonts cut from pictures, drawing strings, and the one-line text input.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "font_fixture.h"
#include "input/input.h"
#include "machine/pc/pc.h"

namespace {
// Draws with ui_font over a background of 200 starting at (16, 16).
void draw_on_background(const std::string& text, bool boxed) {
  // The numbered font's glyphs hold 1 to 96 and a box is 0, so 200 can only be background that
  // nothing drew over.
  clear_work(200);
  (boxed ? draw_text_boxed : draw_text)(ui_font, 16, 16, text.c_str(), nullptr);
}
}  // namespace

// The fixture saves the directory after start-up and before it enters the temporary one, so
// saved_directory is where start-up left the program.
TEST_F(FontTest, StartUpNamesTheTextFontsPicture) {
  EXPECT_STREQ(text_font_file, "SCHRIFT.PIX");
  EXPECT_STREQ(text_font_directory, saved_directory);
}

// Cells are 8 wide: A covers x 16 to 23, code 13 takes 24 to 31, B starts at 32, and x = 40 lies
// just past the text.
TEST_F(FontTest, ControlCodeTakesACellWithoutDrawing) {
  ASSERT_TRUE(build_cell_font(ui_font));
  for (bool boxed : {false, true}) {
    draw_on_background("A\rB", boxed);
    EXPECT_TRUE(cell_is(16, 16, cell_value('A')));
    EXPECT_TRUE(cell_is(24, 16, 200)) << "no glyph and no box for 13";
    EXPECT_TRUE(cell_is(32, 16, cell_value('B')));
    EXPECT_EQ(at(40, 16), 200);
  }
}

TEST_F(FontTest, OnlyCodes32To127HaveGlyphs) {
  ASSERT_TRUE(build_cell_font(ui_font));
  struct Case {
    int code;
    // The value the whole cell must show; 200 means the code drew nothing. For 127 it is 1 + (127
    // - 32) = 96, the last glyph.
    uint8_t drawn;
  } cases[] = {{' ', cell_value(' ')}, {'~', cell_value('~')}, {127, 96}, {128, 200}, {200, 200}, {255, 200}, {31, 200}};
  for (const Case& c : cases) {
    draw_on_background(std::string(1, static_cast<char>(c.code)), false);
    EXPECT_TRUE(cell_is(16, 16, c.drawn)) << c.code;
  }
}

TEST_F(FontTest, GlyphZeroIsSeeThroughUnlessBoxed) {
  ASSERT_TRUE(build_cell_font(ui_font));
  ui_font.glyphs[1].pixels[0] = 0;  // "!": one hole in its top-left corner
  draw_on_background("!", false);
  EXPECT_EQ(at(16, 16), 200);
  EXPECT_EQ(at(17, 16), cell_value('!'));
  draw_on_background("!", true);
  EXPECT_EQ(at(16, 16), 0) << "the box shows through the hole";
}

TEST_F(FontTest, CellsPerRowFollowTheDisplayWidth) {
  set_display_mode(MODE_640x480);
  write_cell_picture("CELLS.PIX");  // 80 numbered cells a row
  ASSERT_TRUE(build_font("CELLS.PIX", 0, 32, 8, 8, ui_font));
  EXPECT_EQ(ui_font.glyphs[40].pixels[0], 41) << "80 cells a row: glyph 40 is in the first row";
  EXPECT_EQ(ui_font.glyphs[95].pixels[0], 96);
  set_display_mode(MODE_320x200);  // the same file, seen 320 wide
  ASSERT_TRUE(build_font("CELLS.PIX", 0, 32, 8, 8, ui_font));
  EXPECT_EQ(ui_font.glyphs[39].pixels[0], 40);
  // The value 81 = 1 + 80 sits at (0, 8) of the 640-wide picture, so the 320-wide view shows the
  // left half of each row. If the bytes were merely re-wrapped, glyph 40 would start at byte 2560,
  // row 4 of the picture, and hold 1.
  EXPECT_EQ(ui_font.glyphs[40].pixels[0], 81) << "40 cells a row: glyph 40 starts the second row";
}

// The record keeps the low 8 bits of a cell size; the glyphs are cut at the
// full size, as many a row as fit across the screen.
TEST_F(FontTest, CellsWiderThanAByteKeepTheirLowBits) {
  // At 640 wide, 640 / 300 gives two cells a row, which glyphs 1 and 2 below rely on.
  set_display_mode(MODE_640x480);
  write_cell_picture("CELLS.PIX");
  ASSERT_TRUE(build_font("CELLS.PIX", 0, 32, 300, 8, ui_font));
  // 300 - 256 = 44.
  EXPECT_EQ(ui_font.cell_width, 44);
  EXPECT_EQ(ui_font.cell_height, 8);
  EXPECT_EQ(ui_font.glyphs[0].width, 300);
  EXPECT_EQ(ui_font.glyphs[1].pixels[0], 1 + 300 / 8) << "two cells a row: glyph 1 from x = 300";
  EXPECT_EQ(ui_font.glyphs[2].pixels[0], 1 + 80) << "glyph 2 starts the second row";
  ASSERT_TRUE(build_font("CELLS.PIX", 0, 32, 8, 256, ui_font));
  // 256 has no low bits left, so a built font can have a cell height of 0 while its glyphs are 256
  // high.
  EXPECT_EQ(ui_font.cell_height, 0);
  EXPECT_EQ(ui_font.glyphs[0].height, 256);
}

TEST_F(FontTest, RebuildKeepsGlyphsBelowTheFirstAndEmptiesCellsOffScreen) {
  ASSERT_TRUE(build_cell_font(ui_font));
  // Starting at y = 192 leaves one row of 40 cells on a 200-line screen. With 33 as the first
  // character they go to glyphs 1 to 40, and glyph 41 would start at y = 200.
  ASSERT_TRUE(build_font("CELLS.PIX", 192, 33, 8, 8, ui_font));  // rows 192-199, then off screen
  EXPECT_EQ(ui_font.glyphs[0].pixels[0], cell_value(' ')) << "below the first index: kept";
  ASSERT_NE(ui_font.glyphs[1].pixels, nullptr);
  // The product is taken first: 960 % 255 = 195, so the pixel is 196.
  EXPECT_EQ(ui_font.glyphs[1].pixels[0], 1 + 40 * 24 % 255) << "cell 0 of row 24";
  EXPECT_NE(ui_font.glyphs[40].pixels, nullptr) << "cell 39, still on screen";
  // The first build gave this glyph pixels, so the rebuild has to drop them rather than skip the
  // cell.
  EXPECT_EQ(ui_font.glyphs[41].pixels, nullptr) << "a cell past the bottom leaves its glyph empty";
}

TEST_F(FontTest, FailedBuildKeepsTheFont) {
  // The font is built once for all cases, so damage done by one failed build would also show in
  // those after it.
  ASSERT_TRUE(build_cell_font(ui_font));
  struct Case {
    const char* file;
    int first, w, h;
  } cases[] = {
      {"MISSING.PIX", 32, 8, 8},
      {"CELLS.PIX", 32, 0, 8},    // no cell width: nothing to divide the row by
      {"CELLS.PIX", 32, 8, 0},
      {"CELLS.PIX", 32, 40000, 8},  // past any screen's coordinates
      {"CELLS.PIX", 10, 8, 8},    // no glyph before the space
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(build_font(c.file, 0, c.first, c.w, c.h, ui_font)) << c.file << " " << c.first << " " << c.w;
    EXPECT_EQ(ui_font.cell_width, 8);
    EXPECT_EQ(ui_font.cell_height, 8);
    ASSERT_NE(ui_font.glyphs[10].pixels, nullptr);
    EXPECT_EQ(ui_font.glyphs[10].pixels[0], cell_value(42));
  }
}

// The checked square starts two pixels above and left of the text position, so a stray box or
// glyph pixel at the start of the string would show.
TEST_F(FontTest, UnbuiltFontDrawsNothing) {
  Font empty{};
  clear_work(200);
  draw_text(empty, 16, 16, "AB");
  draw_text_boxed(empty, 16, 16, "AB");
  for (int y = 14; y < 20; ++y) {
    for (int x = 14; x < 20; ++x) EXPECT_EQ(at(x, y), 200);
  }
}

namespace {
// The low byte is the character and the high byte the scan code; UP has no character, so its low
// byte is 0.
constexpr uint16_t BACKSPACE = 0x0E08, ENTER = 0x1C0D, UP = 0x4800, SPACE = 0x3920;

struct LineCase {
  const char* name;
  std::vector<uint16_t> keys;  // then Enter, and a key for whoever reads next
  // Counts the terminating zero: a size of 3 holds two characters.
  int size;
  const char* text;
  size_t beeps;
};
}  // namespace

// With size 3, the keys 1 2 3 4 store "12" and beep for 3 and for 4. With a backspace after the 3,
// only the 3 beeps, the 2 is removed and the 4 takes its place. Space and UP are dropped without a
// beep.
TEST_F(FontTest, InputLineEditing) {
  ASSERT_TRUE(build_cell_font(ui_font));
  const LineCase cases[] = {
      {"backspace on an empty line", {BACKSPACE, '7'}, 80, "7", 0},
      {"1 2 backspace 3", {'1', '2', BACKSPACE, '3'}, 80, "13", 0},
      {"upper case", {'a', 'z', '+'}, 80, "AZ+", 0},
      {"space and an extended key", {'1', SPACE, UP, '2'}, 80, "12", 0},
      {"full buffer", {'1', '2', '3', '4'}, 3, "12", 2},
      {"backspace in a full buffer", {'1', '2', '3', BACKSPACE, '4'}, 3, "14", 1},
  };
  for (const LineCase& c : cases) {
    // All keys are queued before the call, since input_line reads until Enter or Esc.
    for (uint16_t key : c.keys) machine_push_key(key);
    machine_push_key(ENTER);
    machine_push_key('Q');
    char buffer[80];
    // Filling with x makes a missing terminator show up in the string comparison.
    std::memset(buffer, 'x', sizeof buffer);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(input_line(ui_font, 16, 16, buffer, c.size)) << c.name;
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(buffer, c.text) << c.name;
    EXPECT_EQ(console, std::string(c.beeps, '\a')) << c.name << ": each key past the end beeps";
    ASSERT_TRUE(key_waiting()) << c.name << ": Enter ends the line";
    // Reading the Q also empties the queue for the next case.
    EXPECT_EQ(read_key(), 'Q');
  }
}

TEST_F(FontTest, InputLineEscCancels) {
  ASSERT_TRUE(build_cell_font(ui_font));
  constexpr uint16_t ESC = 0x011B;
  // Esc on an empty line, after typed text, and after the text was deleted again: the buffer must
  // end up empty each time.
  const std::vector<uint16_t> cases[] = {{ESC}, {'1', '2', ESC}, {'1', BACKSPACE, ESC}};
  for (const std::vector<uint16_t>& keys : cases) {
    for (uint16_t key : keys) machine_push_key(key);
    machine_push_key('Q');
    char buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(input_line(ui_font, 16, 16, buffer, sizeof buffer)) << keys.size();
    EXPECT_STREQ(buffer, "") << keys.size();
    ASSERT_TRUE(key_waiting()) << keys.size() << ": Esc ends the line";
    EXPECT_EQ(read_key(), 'Q');
  }
}

TEST_F(FontTest, InputLineShowsTheTextAndBlanksADeletedCell) {
  ASSERT_TRUE(build_cell_font(ui_font));
  clear_work(200);
  for (uint16_t key : {uint16_t{'1'}, uint16_t{'2'}, BACKSPACE, ENTER}) machine_push_key(key);
  char buffer[80];
  input_line(ui_font, 16, 16, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "1");
  EXPECT_TRUE(cell_is(16, 16, cell_value('1')));
  // The deleted cell becomes 0, not the 200 that was there before the 2 was typed, so the
  // background is not restored.
  EXPECT_TRUE(cell_is(24, 16, 0)) << "the removed 2 is blanked";
  EXPECT_EQ(at(32, 16), 200);
}
