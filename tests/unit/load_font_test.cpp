// LOAD FONT run from scripts: the cells cut at the row and size chosen, the
// smallest sizes, a cancel at either step, a file that cannot be read, and a
// text font that was never built.
#include "export/load_font.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "font_fixture.h"
#include "machine/frontend/frontend.h"

namespace {
// The numbered-cell picture of the font tests (1 + cell number, 40 cells a
// row in 320 x 200) as CELLS.PIX in a temporary directory, which the text
// font names as its file; input comes from a script.
class LoadFontTest : public FontTest {
 protected:
  void SetUp() override {}
  void start(const std::string& script) {
    start_with_script(script);
    ASSERT_TRUE(dos_getcwd(saved_directory, sizeof saved_directory));
    host_dir = make_temp_dir("pixloadfont");
    ASSERT_FALSE(host_dir.empty());
    std::string dos;
    ASSERT_TRUE(enter_host_dir(host_dir, &dos));
    dos_dir = dos;
    write_cell_picture("CELLS.PIX");
    std::snprintf(text_font_file, sizeof text_font_file, "CELLS.PIX");
    std::snprintf(text_font_directory, sizeof text_font_directory, "%s", dos_dir.c_str());
    ASSERT_TRUE(build_font("CELLS.PIX", 0, 32, 8, 8, text_font));
    ASSERT_TRUE(build_font("CELLS.PIX", 0, 32, 8, 8, ui_font));
  }
  // The value of the numbered cell that holds the pixel (x, y).
  static uint8_t cell_at(int x, int y) { return static_cast<uint8_t>(1 + (x / 8 + 40 * (y / 8)) % 255); }
  // Whether glyph i is a w x h cut whose corners show the cells at (x, y) and
  // (x + w - 1, y + h - 1).
  static bool glyph_cut_at(int i, int x, int y, int w, int h) {
    const Block& g = text_font.glyphs[i];
    return g.pixels != nullptr && g.width == w && g.height == h && g.pixels[0] == cell_at(x, y) &&
           g.pixels[static_cast<size_t>(w) * h - 1] == cell_at(x + w - 1, y + h - 1);
  }
  std::string dos_dir;
};

// Confirm the preset CELLS.PIX on OK.
const std::string PRESET = "key Right\nkey Enter\nwait 20\n";
// Replace the preset name by another one.
std::string typed(const char* name) {
  std::string s = "key Left\n";
  for (int i = 0; i < 9; ++i) s += "key Backspace\n";
  return s + "type " + name + "\nkey Right\nkey Enter\nwait 20\n";
}
}  // namespace

TEST_F(LoadFontTest, CutsCellsFromTheRowAndSizeChosen) {
  // The row at y 16, then Alt: 24 x 16 cells, 13 a row (320 / 24).
  start(PRESET + "mouse 200 16\nwait 20\nalt down\nmouse 24 32\nwait 20\nalt up\nwait 20\nclick left\nwait 20\n");
  load_font();
  EXPECT_EQ(text_font.cell_width, 24);
  EXPECT_EQ(text_font.cell_height, 16);
  for (int i = 0; i < 96; ++i) {
    EXPECT_TRUE(glyph_cut_at(i, 24 * (i % 13), 16 + 16 * (i / 13), 24, 16)) << "glyph " << i;
  }
  EXPECT_EQ(ui_font.cell_width, 8) << "the interface font stays";
  ASSERT_NE(ui_font.glyphs[33].pixels, nullptr);
  EXPECT_EQ(ui_font.glyphs[33].pixels[0], cell_at(8 * 33, 0));
  EXPECT_STREQ(text_font_file, "CELLS.PIX");
  EXPECT_EQ(std::string(text_font_directory), dos_dir);
}

TEST_F(LoadFontTest, WithoutAltTheStartingSizeAndTheLastRowPointedAt) {
  // The pointer moves right as well; only its row counts.
  start(PRESET + "mouse 300 40\nwait 20\nmouse 150 64\nwait 20\nclick left\nwait 20\n");
  load_font();
  EXPECT_EQ(text_font.cell_width, 8);
  EXPECT_EQ(text_font.cell_height, 8);
  EXPECT_TRUE(glyph_cut_at(0, 0, 64, 8, 8));
  EXPECT_TRUE(glyph_cut_at(95, 8 * 15, 64 + 16, 8, 8));
}

TEST_F(LoadFontTest, AltSizesAreAtLeastTwoPixels) {
  struct Case {
    int x, y, w, h;
  } cases[] = {{0, 50, 2, 2}, {1, 101, 2, 2}, {5, 140, 5, 40}};  // y0 is 100
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    start(PRESET + "mouse 0 100\nwait 20\nalt down\nmouse " + std::to_string(c.x) + " " + std::to_string(c.y) +
          "\nwait 20\nalt up\nwait 20\nclick left\nwait 20\n");
    load_font();
    EXPECT_EQ(text_font.cell_width, c.w);
    EXPECT_EQ(text_font.cell_height, c.h);
    EXPECT_TRUE(glyph_cut_at(0, 0, 100, c.w, c.h));
    TearDown();
  }
}

// Cells 300 wide: the font keeps the low 8 bits, 44, and cuts one cell a row.
TEST_F(LoadFontTest, ACellWiderThanAByteKeepsItsLowBits) {
  start(PRESET + "mouse 0 20\nwait 20\nalt down\nmouse 300 30\nwait 20\nalt up\nwait 20\nclick left\nwait 20\n");
  load_font();
  EXPECT_EQ(text_font.cell_width, 44);
  EXPECT_EQ(text_font.cell_height, 10);
  EXPECT_TRUE(glyph_cut_at(0, 0, 20, 300, 10));
  EXPECT_TRUE(glyph_cut_at(1, 0, 30, 300, 10));
}

TEST_F(LoadFontTest, RightButtonKeepsTheFontButNotTheFile) {
  // OTHER.PIX in a subdirectory, entered from the list (its first entry).
  start("key Enter\n" + typed("OTHER.PIX") + "mouse 0 24\nwait 20\nalt down\nmouse 40 64\nwait 20\nalt up\n" +
        "wait 20\nclick right\nwait 20\n");
  std::filesystem::create_directory(host_dir + "/SUB");
  std::filesystem::copy_file(host_dir + "/cells.pix", host_dir + "/SUB/OTHER.PIX");
  load_font();
  EXPECT_EQ(text_font.cell_width, 8);
  EXPECT_EQ(text_font.cell_height, 8);
  EXPECT_TRUE(glyph_cut_at(40, 0, 8, 8, 8)) << "still the font built at the start";
  EXPECT_STREQ(text_font_file, "OTHER.PIX");
  EXPECT_EQ(std::string(text_font_directory), dos_dir + "\\SUB");
}

TEST_F(LoadFontTest, CancelledSelectorChangesNothing) {
  start("key Enter\nkey Esc\nwait 20\n");
  std::filesystem::create_directory(host_dir + "/SUB");
  load_font();
  EXPECT_STREQ(text_font_file, "CELLS.PIX");
  EXPECT_EQ(std::string(text_font_directory), dos_dir);
  EXPECT_TRUE(glyph_cut_at(40, 0, 8, 8, 8));
}

TEST_F(LoadFontTest, UnreadableFileKeepsTheFontAndIsRemembered) {
  start(typed("MISSING.PIX") + "mouse 0 24\nwait 20\nclick left\nwait 20\n");
  load_font();
  EXPECT_EQ(text_font.cell_width, 8);
  EXPECT_TRUE(glyph_cut_at(40, 0, 8, 8, 8));
  EXPECT_STREQ(text_font_file, "MISSING.PIX");
}

// Without Alt the font takes the current font's size, even one below the
// smallest Alt gives (the text tool's zoom keeps a size's low 8 bits, so 257
// is 1); only a font never built, without a size to divide the screen by,
// starts at the smallest.
TEST_F(LoadFontTest, TheStartingSizeIsTheCurrentFontsOrElseTheSmallest) {
  struct Case {
    uint8_t w, h, want_w, want_h;
  } cases[] = {{0, 0, 2, 2}, {1, 1, 1, 1}, {1, 3, 1, 3}, {5, 0, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.w) << "x" << int(c.h));
    start(PRESET + "mouse 0 10\nwait 20\nclick left\nwait 20\n");
    text_font = Font{};
    text_font.cell_width = c.w;
    text_font.cell_height = c.h;
    load_font();
    EXPECT_EQ(text_font.cell_width, c.want_w);
    EXPECT_EQ(text_font.cell_height, c.want_h);
    EXPECT_TRUE(glyph_cut_at(0, 0, 10, c.want_w, c.want_h));
  }
}

TEST_F(LoadFontTest, GridLinesEveryCellInWhite) {
  start("wait 10\n");
  edit.white_index = 250;
  clear_work(3);
  draw_font_grid(24, 16);
  for (int x : {0, 24, 288}) EXPECT_EQ(at(x, 5), 250) << x;
  for (int x : {23, 25, 312}) EXPECT_EQ(at(x, 5), 3) << x << ": 320 / 24 gives 13 lines";
  for (int y : {0, 16, 176}) EXPECT_EQ(at(5, y), 250) << y;
  EXPECT_EQ(at(5, 192), 3) << "200 / 16 gives 12 lines";
  EXPECT_EQ(at(319, 16), 250) << "rows run the whole width";
}
