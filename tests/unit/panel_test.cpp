// The icon panel: the grid hit test, clicks and the pressed-icon flash,
// dragging by the frame, the toggle marks, the tooltip, the cursor and the
// numbers typed at a prompt.
#include "ui/panel.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "app/commands.h"
#include "font_fixture.h"
#include "gfx/primitives.h"
#include "input/input.h"
#include "machine/pc/pc.h"

namespace {
// Both values differ from the 0, 5 and 200 that the tests use as backgrounds, so a pixel tells by
// itself which artwork was drawn there.
constexpr uint8_t MARK = 77, CURSOR = 99;

// Swaps the panel's artwork for solid blocks and puts the panel at a known position, so that tests
// can read results straight from the work buffer.
class PanelTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    // The panel object is shared by the tests, and dragging moves it, so its position is saved
    // here and put back in TearDown.
    saved_x = panel.panel_x;
    saved_y = panel.panel_y;
    // Recognisable artwork: an empty panel, a solid marker and cursor.
    clear_work(0);
    release_block(panel.panel_block);
    // Corners are inclusive: 0 to 15 is 16 pixels each way, 256 in all, the number the tests
    // expect for one marked cell.
    fill_rect(0, 0, 15, 15, MARK);
    get_block(0, 0, 15, 15, panel.marker_block);
    // Nine pixels a side is odd, which gives the cursor a middle pixel to set on the pointer.
    fill_rect(0, 0, 8, 8, CURSOR);
    get_block(0, 0, 8, 8, panel.cursor_block);
    panel.panel_x = 50;
    panel.panel_y = 54;
    // Wipes the two squares just drawn, which would otherwise be counted by marked_pixels().
    clear_work(0);
  }
  void TearDown() override {
    panel.panel_x = saved_x;
    panel.panel_y = saved_y;
    FontTest::TearDown();
  }
  // Whether the 16 x 16 icon cell (column, row) shows the marker.
  static bool marked(int column, int row) {
    // Only two opposite corners are read, 15 pixels apart each way. With the panel at (50, 54),
    // column 6 of row 1 is tested at (159, 82) and (174, 97). Tests add marked_pixels() to show
    // that nothing else is marked.
    return at(panel.panel_x + 13 + 16 * column, panel.panel_y + 12 + 16 * row) == MARK &&
           at(panel.panel_x + 28 + 16 * column, panel.panel_y + 27 + 16 * row) == MARK;
  }
  static int marked_pixels() {
    int n = 0;
    for (size_t i = 0; i < visible(); ++i) n += screen.work_buffer[i] == MARK;
    return n;
  }
  // The mouse reports a motion of (mx, my) pixels and no button at the next poll.
  static void motion_then_release(int mx, int my) {
    // Motion is the distance from (320, 100), with x counted double: a motion of (30, -7) is
    // stored as 380 and 93.
    machine.mouse_x = 320 + 2 * mx;
    machine.mouse_y = 100 + my;
    machine.mouse_buttons = 0;
  }
  int saved_x = 0, saved_y = 0;
};
}  // namespace

TEST_F(PanelTest, EveryIconNamesACommand) {
  for (int i = 0; i < ICON_COLUMNS * ICON_ROWS; ++i) {
    // 255 stands for a cell without an icon, and click_panel() gives the same value when no
    // command was chosen.
    if (icon_keys[i] == 255) continue;
    EXPECT_NE(find_command(icon_keys[i]), nullptr) << "icon " << i;
  }
  EXPECT_EQ(icon_keys[6], 13);
  // Indices run along the rows, 12 to a row: 35 is column 11 of row 2.
  EXPECT_EQ(icon_keys[23 + 12], 180);
  EXPECT_EQ(icon_keys[2 + 12 * 3], '+');
}

TEST_F(PanelTest, GridHitTestHasStrictBounds) {
  // On the grid means 13 < dx < 204 and 12 < dy < 76, and the cell is ((dx - 13) / 16, (dy - 12) /
  // 16). So (29, 28) gives 16 / 16 = 1 both ways, while (28, 27) gives 15 / 16 = 0. The marker of
  // an outer cell also covers offsets 13 and 204, which do not count as hits.
  struct Case {
    int dx, dy;
    bool on_grid;
    int column, row;
  } cases[] = {
      {13, 20, false, 0, 0}, {204, 20, false, 0, 0}, {14, 20, true, 0, 0},  {203, 20, true, 11, 0},
      {50, 12, false, 0, 0}, {50, 13, true, 2, 0},   {50, 75, true, 2, 3},  {50, 76, false, 0, 0},
      {29, 28, true, 1, 1},  {28, 27, true, 0, 0},   {0, 0, false, 0, 0},   {219, 89, false, 0, 0},
  };
  for (const Case& c : cases) {
    int column = -1, row = -1;
    EXPECT_EQ(icon_at(c.dx, c.dy, column, row), c.on_grid) << c.dx << "," << c.dy;
    // Off the grid only the return value is checked; the zeros in those cases are fillers.
    if (!c.on_grid) continue;
    EXPECT_EQ(column, c.column) << c.dx << "," << c.dy;
    EXPECT_EQ(row, c.row) << c.dx << "," << c.dy;
  }
}

TEST_F(PanelTest, ClickGivesTheIconsCharacterAndFlashesIt) {
  // The third case, traced: (120 - 13) / 16 = 6 and (30 - 12) / 16 = 1, so column 6 of row 1 must
  // flash.
  struct Case {
    int dx, dy;
    uint8_t character;
    int column, row;
  } cases[] = {{14, 20, '0', 0, 0}, {203, 20, '.', 11, 0}, {120, 30, '#', 6, 1}, {203, 75, 'E', 11, 3}};
  for (const Case& c : cases) {
    // The flash is still in the work buffer after click_panel() returns, so without this the marks
    // of earlier cases would add to the count.
    clear_work(0);
    input.pointer_buttons = 1;
    EXPECT_EQ(click_panel(c.dx, c.dy), c.character) << c.dx << "," << c.dy;
    EXPECT_TRUE(marked(c.column, c.row)) << c.dx << "," << c.dy;
    EXPECT_EQ(marked_pixels(), 256) << "one cell flashes";
  }
}

TEST_F(PanelTest, EmptyCellGivesNoCommandAndNoMark) {
  input.pointer_buttons = 1;
  EXPECT_EQ(click_panel(13 + 16 * 5 + 5, 12 + 32 + 5), 255);  // row 2, column 5
  EXPECT_EQ(marked_pixels(), 0);
}

TEST_F(PanelTest, DraggingKeepsThePanelOnScreen) {
  // The limits in the cases hold for this size only: the panel covers offsets 0 to 219 and 0 to
  // 89.
  set_display_mode(MODE_640x480);
  struct Case {
    int mx, my;
    int panel_x, panel_y;
  } cases[] = {
      {1000, 1000, 420, 390},  // right and bottom: 639 - 219, 479 - 89
      {-1000, -1000, 0, 0},
      {30, -7, 240, 187},
  };
  const int dx = 5, dy = 80;  // on the frame, below the grid
  for (const Case& c : cases) {
    // Each drag moves the panel, so every case starts again from (210, 194); the last one then
    // ends at 210 + 30 and 194 - 7.
    panel.panel_x = 210;
    panel.panel_y = 194;
    input.pointer_x = panel.panel_x + dx;
    input.pointer_y = panel.panel_y + dy;
    input.pointer_buttons = 1;
    motion_then_release(c.mx, c.my);
    EXPECT_EQ(click_panel(dx, dy), 255);
    EXPECT_EQ(panel.panel_x, c.panel_x) << c.mx;
    EXPECT_EQ(panel.panel_y, c.panel_y) << c.my;
    // This holds at the limits too: after a motion of 1000 to the right the pointer is at 425, not
    // at 1215.
    EXPECT_EQ(input.pointer_x, panel.panel_x + dx) << "the pointer keeps its place on the panel";
    EXPECT_EQ(input.pointer_y, panel.panel_y + dy);
  }
}

TEST_F(PanelTest, TogglesAreMarkedOnThePanel) {
  struct Case {
    bool filled, rainbow;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    edit.draw_filled = c.filled;
    edit.draw_rainbow = c.rainbow;
    // The buffer is not cleared between cases, so draw_panel() itself must remove the old mark
    // when going from filled only to rainbow only.
    draw_panel();
    EXPECT_EQ(marked(10, 0), c.filled);
    EXPECT_EQ(marked(11, 0), c.rainbow);
    EXPECT_EQ(marked_pixels(), 256 * (c.filled + c.rainbow));
  }
}

TEST_F(PanelTest, PanelShowsThePictureAndTheSlotName) {
  ASSERT_TRUE(build_cell_font(ui_font));
  std::memset(current_picture().pixels, 5, PICTURE_BYTES);
  std::strcpy(current_picture().name, "AB.PIX");
  draw_panel();
  // The corner lies outside the panel at (50, 54), so the picture must show there.
  EXPECT_EQ(at(0, 0), 5);
  EXPECT_TRUE(cell_is(panel.panel_x + 10, panel.panel_y + 3, cell_value('A')));
  EXPECT_TRUE(cell_is(panel.panel_x + 18, panel.panel_y + 3, cell_value('B')));
}

TEST_F(PanelTest, ANoticeTakesTheNameLine) {
  ASSERT_TRUE(build_cell_font(ui_font));
  std::memset(current_picture().pixels, 5, PICTURE_BYTES);
  std::strcpy(current_picture().name, "AB.PIX");
  panel.notice = "NO SOUND";
  draw_panel();
  const int x = panel.panel_x + 10, y = panel.panel_y + 3;
  const char* shown = "NO SOUND";
  for (int i = 0; shown[i] != '\0'; ++i) EXPECT_TRUE(cell_is(x + 8 * i, y, cell_value(shown[i]))) << i;
  // Without a notice the line goes back to the slot's name, and no later test finds this one still
  // set.
  panel.notice = nullptr;
  draw_panel();
  EXPECT_TRUE(cell_is(x, y, cell_value('A')));
}

TEST_F(PanelTest, TooltipsNameTheKeysThatPrintNothing) {
  // These are the whole texts, before any fitting: "GET/CUT-ALT- OBJECT/KEY: ESC" has 28
  // characters, more than the 25 cells of the drawn line.
  struct Case {
    uint8_t character;
    const char* text;
  } cases[] = {{13, "LENS/KEY: ENTER"},
               {27, "GET/CUT-ALT- OBJECT/KEY: ESC"},
               {9, "GET/CUT-ALT- BLOCK/KEY: TAB"},
               {180, "SWITCH GFXMODE/KEY: F12"},
               {8, "UNDO/KEY: BKSP"},
               {127, "CLEAR PIC/KEY: CTRL+BKSP"},
               {' ', "PALETTE MENU/KEY: SPACE"},
               {'E', "QUIT/KEY: E"},
               {'V', "VIEW PIC/MENU PAL/KEY: V"}};
  for (const Case& c : cases) {
    char text[64];
    tooltip_text(c.character, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(PanelTest, TooltipOfEnterShowsItsKeyName) {
  ASSERT_TRUE(build_cell_font(ui_font));
  const int x = panel.panel_x + 10, y = panel.panel_y + 79;
  input.pointer_x = panel.panel_x + 13 + 16 * 6 + 8;  // the Enter icon
  input.pointer_y = panel.panel_y + 12 + 8;
  // A cell that still holds 200 everywhere was not drawn on, which is how the end of the text is
  // found.
  clear_work(200);
  draw_tooltip();
  const char* shown = "LENS/KEY: ENTER";
  for (int i = 0; shown[i] != '\0'; ++i) EXPECT_TRUE(cell_is(x + 8 * i, y, cell_value(shown[i]))) << i;
  EXPECT_TRUE(cell_is(x + 8 * 15, y, 200)) << "nothing after the key";
}

// A tooltip stays inside the panel's frame (25 cells of the tooltip line):
// one too long drops the "KEY: " before its key, one still too long has its
// name cut at a blank; none ever leaves the line, wherever the panel is.
TEST_F(PanelTest, TooltipsStayInsideThePanel) {
  set_display_mode(MODE_640x480);
  ASSERT_TRUE(build_cell_font(ui_font));
  // For example, the 28 characters of "GET/CUT-ALT- OBJECT/KEY: ESC" lose the five of "KEY: " and
  // fit with 23.
  struct Case {
    int column, row;
    const char* text;
  } cases[] = {
      {11, 3, "QUIT/KEY: E"},
      {2, 1, "ZOOM/SIZE-ALT- BLOCK/Z"},
      {0, 1, "GET/CUT-ALT- OBJECT/ESC"},
      {1, 1, "GET/CUT-ALT- BLOCK/TAB"},
      {3, 0, "ELLIPSE/CIRCLE-ALT-/3"},
      {0, 2, "LOAD PIX PCX BMP TGA../L"},
      {7, 3, "MERGE PAL WITH PIC/KEY: M"},  // 25: fits as it is
  };
  // 420 and 390 are the furthest right and down the panel can go in this mode; the 25 cells then
  // cover x from 430 to 629, within the frame's 639.
  for (int panel_x : {50, 420}) {
    for (const Case& c : cases) {
      panel.panel_x = panel_x;
      panel.panel_y = 390;
      input.pointer_x = panel.panel_x + 13 + 16 * c.column + 8;
      input.pointer_y = panel.panel_y + 12 + 16 * c.row + 8;
      clear_work(200);
      draw_tooltip();
      const int x = panel.panel_x + 10, y = panel.panel_y + 79;
      for (int i = 0; c.text[i] != '\0'; ++i) {
        EXPECT_TRUE(cell_is(x + 8 * i, y, cell_value(c.text[i]))) << c.text << " " << i;
      }
      EXPECT_TRUE(cell_is(x - 8, y, 200)) << c.text << ": nothing before it";
      // Even for the text of 25 cells, the cell checked here starts at offset 210 and ends at 217,
      // still on the panel.
      EXPECT_TRUE(cell_is(x + 8 * static_cast<int>(std::strlen(c.text)), y, 200)) << c.text << ": nothing after it";
    }
  }
  // The cases above are samples; this goes through all icons and checks the length without
  // drawing.
  for (int column = 0; column < ICON_COLUMNS; ++column) {
    for (int row = 0; row < ICON_ROWS; ++row) {
      const uint8_t character = icon_keys[column + ICON_COLUMNS * row];
      if (character != 255) {
        EXPECT_LE(fitted_tooltip(character, 25).size(), 25u) << int(character);
      }
    }
  }
}

TEST_F(PanelTest, NoTooltipOffTheIcons) {
  ASSERT_TRUE(build_cell_font(ui_font));
  struct Case {
    // The last point is on the first pixel column of the grid, which the strict bounds of the hit
    // test leave out.
    int dx, dy;
  } cases[] = {{13 + 16 * 5 + 8, 12 + 32 + 8}, {5, 5}, {13, 20}};  // empty cell, frame
  for (const Case& c : cases) {
    input.pointer_x = panel.panel_x + c.dx;
    input.pointer_y = panel.panel_y + c.dy;
    clear_work(200);
    draw_tooltip();
    EXPECT_TRUE(cell_is(panel.panel_x + 10, panel.panel_y + 79, 200)) << c.dx << "," << c.dy;
  }
}

TEST_F(PanelTest, CursorCentresOnThePointer) {
  input.pointer_x = 100;
  input.pointer_y = 60;
  draw_cursor();
  // Four pixels to each side of (100, 60) makes 96 to 104 and 56 to 64; the zeros below are the
  // pixels just beyond each edge.
  EXPECT_EQ(at(96, 56), CURSOR);
  EXPECT_EQ(at(104, 64), CURSOR);
  EXPECT_EQ(at(95, 60), 0);
  EXPECT_EQ(at(105, 60), 0);
  EXPECT_EQ(at(100, 55), 0);
  EXPECT_EQ(at(100, 65), 0);
}

TEST_F(PanelTest, NumberParsing) {
  // Leading blanks and one sign are accepted, and reading stops at the first character that is not
  // a digit. Without digits the result is 0, and a value out of range becomes the nearest int
  // limit.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{" 12", 12},  {"-3", -3}, {"+7x", 7}, {"", 0}, {"abc", 0}, {"  -", 0}, {"4-5", 4},
               {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(PanelTest, PromptReadsANumberAfterItsText) {
  ASSERT_TRUE(build_cell_font(ui_font));
  // The keys are queued before the prompt starts. 0x1C0D is Enter as the BIOS reports it, scan
  // code 1Ch above character 0Dh; other tests send the bare 13.
  for (uint16_t key : {uint16_t{'4'}, uint16_t{'2'}, uint16_t{0x1C0D}}) machine_push_key(key);
  std::memset(current_picture().pixels, 200, PICTURE_BYTES);
  int n = 0;
  EXPECT_TRUE(prompt_number("AB:", n));
  EXPECT_EQ(n, 42);
  const int x = panel.panel_x + 10, y = panel.panel_y + 79;
  EXPECT_TRUE(cell_is(x, y, cell_value('A')));
  EXPECT_TRUE(cell_is(x + 16, y, cell_value(':')));
  EXPECT_TRUE(cell_is(x + 24, y, cell_value('4'))) << "the typed text starts right after the prompt";
  EXPECT_TRUE(cell_is(x + 32, y, cell_value('2')));
}

TEST_F(PanelTest, PromptStopsAtItsBufferSize) {
  ASSERT_TRUE(build_cell_font(ui_font));
  for (char key : {'1', '2', '3', '4', '\r'}) machine_push_key(static_cast<uint8_t>(key));
  int n = 0;
  // The size counts the terminating zero, so 3 leaves room for two digits; the 3 and the 4 are
  // dropped and Enter still ends the prompt.
  EXPECT_TRUE(prompt_number("N:", n, 3));
  EXPECT_EQ(n, 12);
}

// However much is typed, the answer ends at the panel's frame: after
// "COPY PIC TO PIC:" (16 cells of the line's 25) nine digits fit.
TEST_F(PanelTest, PromptStopsAtThePanelsFrame) {
  ASSERT_TRUE(build_cell_font(ui_font));
  // The picture is the background around the panel's text, so a cell the prompt leaves alone reads
  // 200.
  std::memset(current_picture().pixels, 200, PICTURE_BYTES);
  for (char key : std::string("123456789012345\r")) machine_push_key(static_cast<uint8_t>(key));
  int n = 0;
  EXPECT_TRUE(prompt_number("COPY PIC TO PIC:", n));
  EXPECT_EQ(n, 123456789);
  const int x = panel.panel_x + 10, y = panel.panel_y + 79;
  EXPECT_TRUE(cell_is(x + 8 * 24, y, cell_value('9'))) << "the last cell inside the frame";
  EXPECT_TRUE(cell_is(x + 8 * 25, y, 200)) << "nothing past the frame";
}

TEST_F(PanelTest, PromptAnswers) {
  ASSERT_TRUE(build_cell_font(ui_font));
  // An answer needs Enter with some text left: "-" and "A" count and parse as 0. Esc, or Enter
  // after Backspace (8) removed the only digit, gives no answer and leaves the number untouched.
  struct Case {
    std::vector<uint16_t> keys;
    bool answered;
    int number;
  } cases[] = {
      {{'0', 13}, true, 0},        {{'7', 13}, true, 7},   {{'-', 13}, true, 0},
      {{'A', 13}, true, 0},        {{13}, false, -99},     {{27}, false, -99},
      {{'4', 27}, false, -99},     {{'4', 8, 13}, false, -99},
  };
  for (const Case& c : cases) {
    // Every sequence ends with the key that closes the prompt, so no key is left over for the next
    // case.
    for (uint16_t key : c.keys) machine_push_key(key);
    int n = -99;
    EXPECT_EQ(prompt_number("N:", n), c.answered) << c.keys.size() << " keys, first " << c.keys[0];
    EXPECT_EQ(n, c.number) << c.keys.size() << " keys, first " << c.keys[0];
  }
}
