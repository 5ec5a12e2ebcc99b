// The palette editor: the keypad keys at the component limits, the ramp, the
// compaction and its renumbering, dragging cells (the 250 ms rule, wrapping
// into the next row, nothing past 255, backward selections), the right button
// and the screen's frames.
#include "palette/palette_editor.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "machine/pc/pc.h"
#include "program_fixture.h"
#include "state/cycling.h"

namespace {
uint8_t* entry(int i) { return current_picture().palette.rgb + 3 * i; }

void set_entry(int i, int r, int g, int b) {
  entry(i)[0] = static_cast<uint8_t>(r);
  entry(i)[1] = static_cast<uint8_t>(g);
  entry(i)[2] = static_cast<uint8_t>(b);
}

std::string colour_of(const Palette& palette, int i) {
  const uint8_t* c = palette.rgb + 3 * i;
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}
std::string colour_of(int i) { return colour_of(current_picture().palette, i); }

// Every entry a colour of its own: the index's low and high six bits.
void distinct_palette() {
  for (int i = 0; i < 256; ++i) set_entry(i, i & 63, i >> 2, 63 - (i & 63));
}
}  // namespace

using PaletteKeyTest = ProgramTest;

TEST_F(PaletteKeyTest, DigitsStepClearAndStopAtTheLimits) {
  struct Case {
    int key;
    uint8_t before[3];
    uint8_t after[3];
  } cases[] = {
      {'7', {63, 5, 5}, {63, 5, 5}}, {'7', {10, 5, 5}, {11, 5, 5}}, {'8', {1, 62, 1}, {1, 63, 1}},
      {'9', {1, 1, 63}, {1, 1, 63}}, {'4', {40, 5, 5}, {0, 5, 5}},  {'5', {1, 2, 3}, {1, 0, 3}},
      {'6', {1, 2, 3}, {1, 2, 0}},   {'1', {0, 5, 5}, {0, 5, 5}},   {'1', {9, 5, 5}, {8, 5, 5}},
      {'2', {9, 0, 5}, {9, 0, 5}},   {'3', {9, 5, 1}, {9, 5, 0}},   {'x', {9, 5, 1}, {9, 5, 1}},
  };
  edit.draw_colour = 77;
  set_entry(78, 1, 2, 3);
  for (const Case& c : cases) {
    std::memcpy(entry(77), c.before, 3);
    EXPECT_FALSE(palette_key(c.key));
    EXPECT_EQ(0, std::memcmp(entry(77), c.after, 3)) << char(c.key) << " on " << int(c.before[0]);
    EXPECT_EQ(colour_of(78), "1,2,3") << "only the drawing colour changes";
  }
}

TEST_F(PaletteKeyTest, PlusAndMinusStopAtTheEndsAndMovePickEnd) {
  struct Case {
    uint8_t colour;
    int key;
    uint8_t want;
  } cases[] = {{31, '+', 32}, {255, '+', 255}, {31, '-', 30}, {0, '-', 0}};
  for (const Case& c : cases) {
    edit.draw_colour = c.colour;
    palette_editor.pick_end = 100;
    palette_key(c.key);
    EXPECT_EQ(edit.draw_colour, c.want);
    EXPECT_EQ(palette_editor.pick_end, c.want);
  }
  EXPECT_TRUE(palette_key(27));
  EXPECT_TRUE(palette_key(' '));
}

TEST_F(PaletteKeyTest, KeysReachTheEditorAndAnExtendedKeyIsReadWhole) {
  edit.draw_colour = 3;
  set_entry(3, 10, 10, 10);
  machine_push_key('7');
  machine_push_key(0x4700);  // Home: 0 and scan code 71 ("G"), no key of the editor
  machine_push_key(0x3900 | ' ');
  palette_menu();
  EXPECT_EQ(colour_of(3), "11,10,10");
  EXPECT_FALSE(key_waiting());
}

using GradientTest = ProgramTest;

TEST_F(GradientTest, RampsBetweenTheEndsInEitherOrder) {
  set_entry(0, 0, 0, 0);
  set_entry(32, 32, 32, 32);
  palette_gradient(0, 32);
  for (int i = 0; i <= 32; ++i) {
    const std::string want = std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i);
    EXPECT_EQ(colour_of(i), want) << i;
  }

  distinct_palette();
  set_entry(10, 0, 63, 20);
  set_entry(40, 30, 3, 20);
  const Palette before = current_picture().palette;
  palette_gradient(40, 10);
  EXPECT_EQ(colour_of(10), "0,63,20") << "the ramp starts at the lower entry";
  // Truncated running sums: each component at its exact value or one below.
  for (int i = 10; i <= 40; ++i) {
    const int exact[3] = {i - 10, 63 - 2 * (i - 10), 20};
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(entry(i)[k], exact[k]) << i;
      EXPECT_GE(entry(i)[k], exact[k] - 1) << i;
    }
  }
  EXPECT_EQ(colour_of(9), colour_of(before, 9));
  EXPECT_EQ(colour_of(41), colour_of(before, 41));

  const Palette same = current_picture().palette;
  palette_gradient(7, 7);
  EXPECT_EQ(0, std::memcmp(&same, &current_picture().palette, sizeof same));
}

using CompactTest = ProgramTest;

TEST_F(CompactTest, KeepsTheLowestUsedCopyOfEachColourAndRenumbers) {
  distinct_palette();
  set_entry(2, 5, 6, 7);
  set_entry(9, 5, 6, 7);
  uint8_t* pixels = current_picture().pixels;
  std::memset(pixels, 0, visible());
  for (size_t i = 0; i < visible(); i += 3) pixels[i] = 9;
  for (size_t i = 1; i < visible(); i += 3) pixels[i] = 5;
  pixels[visible()] = 200;  // past the visible picture: neither counted nor renumbered
  const Palette before = current_picture().palette;
  compact_palette();
  EXPECT_EQ(colour_of(0), colour_of(before, 0));
  EXPECT_EQ(colour_of(1), colour_of(before, 2));
  EXPECT_EQ(colour_of(2), colour_of(before, 5));
  for (int i = 3; i < 256; ++i) ASSERT_EQ(colour_of(i), "63,0,63") << i;
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[1], 2);
  EXPECT_EQ(pixels[2], 0);
  EXPECT_EQ(pixels[visible() - 1], visible() % 3 == 1 ? 1 : visible() % 3 == 2 ? 2 : 0);
  EXPECT_EQ(pixels[visible()], 200);
}

TEST_F(CompactTest, NeverRemovesEntryZero) {
  distinct_palette();
  set_entry(0, 1, 2, 3);
  set_entry(4, 1, 2, 3);  // the same colour as the unused entry 0
  std::memset(current_picture().pixels, 4, visible());
  compact_palette();
  EXPECT_EQ(colour_of(0), "1,2,3");
  EXPECT_EQ(colour_of(1), "63,0,63");
  EXPECT_EQ(current_picture().pixels[0], 0) << "the used copy goes to entry 0";
}

using PaletteScreenTest = ProgramTest;

TEST_F(PaletteScreenTest, CellsFramesAndDiagonals) {
  edit.black_index = 1;
  edit.white_index = 2;
  edit.draw_colour = 70;    // row 2, column 6: (60, 50)
  edit.rainbow_first = 100; // row 3, column 4: (40, 75)
  edit.rainbow_last = 100;
  draw_palette_screen();
  auto at = [](int x, int y) { return screen.work_buffer[y * screen.work_width + x]; };
  EXPECT_EQ(at(125, 162), 6 * 32 + 12);
  EXPECT_EQ(at(60, 50), 1);
  EXPECT_EQ(at(69, 74), 1);
  EXPECT_EQ(at(61, 51), 2);
  EXPECT_EQ(at(68, 73), 2);
  EXPECT_EQ(at(62, 52), 70);
  EXPECT_EQ(at(40, 75), 1) << "falling diagonal";
  EXPECT_EQ(at(49, 99), 1);
  EXPECT_EQ(at(40, 99), 1) << "rising diagonal";
  EXPECT_EQ(at(49, 75), 1);
  EXPECT_EQ(at(42, 77), 2);
  EXPECT_EQ(at(42, 97), 2);
  EXPECT_EQ(at(45, 75 + 12), 100) << "between the diagonals";
  EXPECT_EQ(palette_entry_at(319, 199), 255);
  EXPECT_EQ(palette_entry_at(320, 0), 32) << "right of the grid: the next row";
  EXPECT_EQ(palette_entry_at(0, 200), 0) << "below the grid: round to the first row";
}

// In the 640-wide modes the text lies below and beside the grid, every cell
// free of it; "UNDER THE POINTER" is named only while the pointer is over
// a cell.  In 320 x 200 (no room) the key lines lie over the first row.
TEST_F(PaletteScreenTest, TextLeavesTheCellsFreeWhereThereIsRoom) {
  edit.draw_colour = 100;
  edit.rainbow_first = 101;
  edit.rainbow_last = 102;
  current_ranges().count = 0;  // no cycling strip along the cells
  auto at = [](int x, int y) { return screen.work_buffer[y * screen.work_width + x]; };
  // Whether every pixel of the grid shows its cell's colour, but the cells
  // of the drawing colour and the rainbow ends with their marks.
  auto cells_free = [&] {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int entry = palette_entry_at(x, y);
        if (entry < 100 || entry > 102) {
          if (at(x, y) != entry) return false;
        }
      }
    }
    return true;
  };
  // Whether the line at y right of the grid holds text (anything but black).
  auto text_right_of_grid = [&](int y) {
    for (int x = 328; x < 639; ++x) {
      if (at(x, y + 3) != edit.black_index && at(x, y + 3) != 0) return true;
    }
    return false;
  };
  struct Case {
    int mode;
    int pointer_x, pointer_y;
    bool free;
    bool pointed;  // "UNDER THE POINTER" beside the status line below the grid
  } cases[] = {
      {MODE_640x480, 100, 100, true, true},   {MODE_640x480, 500, 300, true, false},
      {MODE_640x480, 100, 250, true, false},  {MODE_640x400, 319, 199, true, true},
      {MODE_320x200, 100, 100, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(set_display_mode(c.mode));
    find_black_white(current_picture().palette);
    input.pointer_x = c.pointer_x;
    input.pointer_y = c.pointer_y;
    draw_palette_screen();
    EXPECT_EQ(cells_free(), c.free) << c.mode << " " << c.pointer_x << "," << c.pointer_y;
    if (c.mode != MODE_320x200) {
      EXPECT_EQ(text_right_of_grid(204), c.pointed) << c.pointer_x << "," << c.pointer_y;
      EXPECT_GT(palette_prompt_y(), 212) << "the editor's prompt below its key lines";
    } else {
      EXPECT_EQ(palette_prompt_y(), 190);
    }
  }
}

// The editor driven by a script, as the mouse and keyboard would drive it.
class PaletteSessionTest : public ProgramTest {
 protected:
  void SetUp() override {}
  void start(const std::string& script) {
    start_with_script(script);
    distinct_palette();
  }
};

TEST_F(PaletteSessionTest, DropsRunsEntryByEntryAndSkipsPast255) {
  // Each session: press on entry s, hold past 250 ms, drag to pick_end,
  // release, carry to the drop point, press and release, leave with Esc.
  struct Case {
    int s_x, s_y, end_x, end_y, drop_x, drop_y;
    int s, pick_end;
    int drop;  // the entry under the drop point
  } cases[] = {
      {5, 12, 35, 12, 305, 62, 0, 3, 94},      // four columns at column 30: wrap into row 3
      {5, 12, 35, 12, 305, 187, 0, 3, 254},    // row 7, column 30: 256 and 257 skipped
      {15, 37, 25, 62, 105, 112, 33, 66, 138}, // two rows of two columns
      {105, 12, 55, 12, 305, 62, 10, 5, 94},   // dragged backwards: nothing
  };
  std::string script = "wait 100\n";
  for (const Case& c : cases) {
    script += "mouse " + std::to_string(c.s_x) + " " + std::to_string(c.s_y) + "\npress left\nwait 300\n";
    script += "mouse " + std::to_string(c.end_x) + " " + std::to_string(c.end_y) + "\nrelease\n";
    script += "mouse " + std::to_string(c.drop_x) + " " + std::to_string(c.drop_y) +
              "\npress left\nrelease\nkey Esc\n";
  }
  start(script + "wait 1000\n");
  for (const Case& c : cases) {
    distinct_palette();
    const Palette before = current_picture().palette;
    palette_menu();
    EXPECT_EQ(edit.draw_colour, c.s);
    EXPECT_EQ(palette_editor.pick_end, c.pick_end);
    const int d = c.pick_end - c.s;
    const int rows = d / 32, columns = d % 32;
    Palette want = before;
    for (int r = 0; r <= rows; ++r) {
      for (int k = 0; k <= columns; ++k) {
        const int t = (c.drop / 32 + r) * 32 + c.drop % 32 + k;
        if (t < 256) std::memcpy(want.rgb + 3 * t, before.rgb + 3 * (c.s + 32 * r + k), 3);
      }
    }
    for (int i = 0; i < 256; ++i) EXPECT_EQ(colour_of(i), colour_of(want, i)) << "s " << c.s << " entry " << i;
  }
}

TEST_F(PaletteSessionTest, AnOverlappingDropReadsWhatItWroteBefore) {
  // Entries 0 ... 3 dropped on entry 1: each write lands where the next read comes from.
  start("wait 100\nmouse 5 12\npress left\nwait 300\nmouse 35 12\nrelease\n"
        "mouse 15 12\npress left\nrelease\nkey Esc\nwait 1000\n");
  const Palette before = current_picture().palette;
  palette_menu();
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(colour_of(i), colour_of(before, 0)) << i;
  EXPECT_EQ(colour_of(5), colour_of(before, 5));
}

TEST_F(PaletteSessionTest, AShortClickOnlySelectsAndOtherButtonsCancel) {
  start("wait 100\n"
        // a press of 100 ms on entry 40, then a click on entry 3: selections only
        "mouse 85 37\npress left\nwait 100\nrelease\nmouse 35 12\nclick left\nkey Esc\n"
        // a carried run dropped with the right button: cancelled
        "mouse 5 12\npress left\nwait 300\nmouse 35 12\nrelease\nmouse 305 62\npress right\n"
        "release\nkey Esc\n"
        // the right button while browsing leaves like Space
        "mouse 55 12\nclick left\nclick right\n"
        // with Alt the buttons set the rainbow ends
        "alt down\nmouse 105 12\nclick left\nmouse 205 37\nclick right\nalt up\nkey Esc\n"
        "wait 1000\n");
  const Palette before = current_picture().palette;
  palette_menu();
  EXPECT_EQ(edit.draw_colour, 3);
  EXPECT_EQ(0, std::memcmp(&before, &current_picture().palette, sizeof before));
  palette_menu();
  EXPECT_EQ(0, std::memcmp(&before, &current_picture().palette, sizeof before));
  palette_menu();
  EXPECT_EQ(edit.draw_colour, 5) << "the right button ended the session";
  palette_menu();
  EXPECT_EQ(edit.rainbow_first, 10);
  EXPECT_EQ(edit.rainbow_last, 52);
  EXPECT_EQ(edit.draw_colour, 5);
}
