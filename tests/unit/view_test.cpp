// The picture-colour view: the table from the artwork's indices to a
// picture's palette, the main screen shown with the picture's palette and
// the panel through that table, the way back to the menu colours byte for
// byte, the fallback for a palette without contrast, and the choice kept in
// the settings.
#include "state/view.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include "app/commands.h"
#include "input/input.h"
#include "machine/host/settings.h"
#include "machine/pc/pc.h"
#include "program_fixture.h"
#include "temp_dir.h"
#include "ui/panel.h"

namespace {
using Bytes = std::vector<uint8_t>;

void set_colour(Palette& p, int i, int r, int g, int b) {
  p.rgb[3 * i] = static_cast<uint8_t>(r);
  p.rgb[3 * i + 1] = static_cast<uint8_t>(g);
  p.rgb[3 * i + 2] = static_cast<uint8_t>(b);
}

// A picture's palette without the menu palette's greys: warm colours, none
// black or white, the darkest at 200 and the lightest at 17.
Palette warm_palette() {
  Palette p;
  for (int i = 0; i < 256; ++i) set_colour(p, i, 20 + i % 40, 10 + i % 30, 5 + i % 9);
  set_colour(p, 200, 3, 2, 6);
  set_colour(p, 17, 60, 58, 50);
  return p;
}

bool same_colour(const Palette& a, int i, const Palette& b, int j) {
  return std::memcmp(a.rgb + 3 * i, b.rgb + 3 * j, 3) == 0;
}
}  // namespace

TEST(ViewMap, SamePaletteGivesSameColoursAndTextTheExtremes) {
  Palette menu;
  for (int i = 0; i < 256; ++i) set_colour(menu, i, (i * 5) % 64, (i * 11) % 64, (i * 3) % 64);
  ArtworkRole roles[256];
  for (ArtworkRole& r : roles) r = ArtworkRole::colour;
  roles[7] = ArtworkRole::light;
  roles[8] = ArtworkRole::dark;
  ViewMap map;
  const int contrast = build_view_map(menu, menu, roles, nullptr, map);
  for (int i = 0; i < 256; ++i) {
    if (i == 7 || i == 8) continue;
    EXPECT_TRUE(same_colour(menu, i, menu, map.index[i])) << i;
  }
  EXPECT_EQ(map.index[7], lightest_entry(menu));
  EXPECT_EQ(map.index[8], darkest_entry(menu));
  EXPECT_EQ(map.lightest, lightest_entry(menu));
  EXPECT_EQ(map.darkest, darkest_entry(menu));
  EXPECT_EQ(contrast, brightness(menu, map.lightest) - brightness(menu, map.darkest));
}

// A range kept out (as a cycling one would be) is never chosen, not even for
// the extremes; with every entry kept out the table uses them all again.
TEST(ViewMap, AvoidedEntriesAreNeverChosen) {
  const Palette shown = warm_palette();
  Palette artwork = shown;
  bool avoid[256] = {};
  for (int i = 10; i < 30; ++i) avoid[i] = true;  // holds the lightest, 17
  avoid[200] = true;                              // the darkest
  ArtworkRole roles[256];
  for (ArtworkRole& r : roles) r = ArtworkRole::colour;
  roles[1] = ArtworkRole::light;
  roles[2] = ArtworkRole::dark;
  ViewMap map;
  build_view_map(artwork, shown, roles, avoid, map);
  for (int i = 0; i < 256; ++i) EXPECT_FALSE(avoid[map.index[i]]) << i;
  EXPECT_NE(map.lightest, 17);
  EXPECT_NE(map.darkest, 200);

  bool all[256];
  for (bool& a : all) a = true;
  build_view_map(artwork, shown, roles, all, map);
  EXPECT_EQ(map.lightest, 17);
  EXPECT_EQ(map.darkest, 200);
}

class PictureViewTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    set_palette(workspace.menu_palette);
    PictureSlot& slot = current_picture();
    slot.palette = warm_palette();
    for (size_t i = 0; i < visible(); ++i) slot.pixels[i] = static_cast<uint8_t>(i * 7 / 3);
    picture.assign(slot.pixels, slot.pixels + PICTURE_BYTES);
    // The pointer on the LENS icon, so that a tooltip shows.
    input.pointer_x = panel.panel_x + 13 + 16 * 6 + 8;
    input.pointer_y = panel.panel_y + 12 + 8;
  }
  // One pass of the main loop's drawing, as the screen then shows it.
  static void draw_main_screen() {
    draw_panel();
    draw_tooltip();
    draw_cursor(panel_colours());
    present();
  }
  static Bytes screen_bytes() {
    Bytes b(machine.vram, machine.vram + visible());
    b.insert(b.end(), machine.dac, machine.dac + 768);
    return b;
  }
  static uint8_t at(int x, int y) { return screen.work_buffer[static_cast<size_t>(y) * screen.work_width + x]; }
  Bytes picture;
};

TEST_F(PictureViewTest, ShowsThePicturesPaletteAndLeavesItsPixels) {
  toggle_view();
  show_main_palette();
  draw_main_screen();
  const PictureSlot& slot = current_picture();
  EXPECT_TRUE(view.mapped);
  EXPECT_EQ(std::memcmp(machine.dac, slot.palette.rgb, 768), 0) << "the hardware shows the picture's palette";
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), slot.pixels)) << "the slot is untouched";
  // Around the panel the screen is the picture itself.
  for (int y = 0; y < screen.work_height; ++y) {
    for (int x = 0; x < screen.work_width; ++x) {
      const bool on_panel = x >= panel.panel_x && x < panel.panel_x + 220 && y >= panel.panel_y &&
                            y < panel.panel_y + 92;
      if (!on_panel) {
        ASSERT_EQ(at(x, y), slot.pixels[y * screen.work_width + x]) << x << "," << y;
      }
    }
  }
  // The name line and the tooltip line: only the palette's darkest (ground,
  // shadow) and lightest (ink) entries, and enough ink to be text.
  const uint8_t dark = darkest_entry(slot.palette), light = lightest_entry(slot.palette);
  EXPECT_EQ(dark, 200);
  EXPECT_EQ(light, 17);
  for (int line_y : {3, 79}) {
    int ink = 0;
    for (int y = line_y; y < line_y + 8; ++y) {
      for (int x = 10; x < 200; ++x) {
        const uint8_t p = at(panel.panel_x + x, panel.panel_y + y);
        ASSERT_TRUE(p == dark || p == light) << "line " << line_y << ": " << int{p} << " at " << x << "," << y;
        ink += p == light;
      }
    }
    EXPECT_GT(ink, 60) << "line " << line_y;
  }
  // Every pixel of the panel is an entry of the picture's palette that is
  // the nearest to the artwork's colour, or one of the two extremes.
  for (int y = 12; y < 76; ++y) {
    for (int x = 13; x < 205; ++x) {
      const uint8_t art = panel.panel_block.pixels[y * 220 + x];
      const uint8_t p = at(panel.panel_x + x, panel.panel_y + y);
      if (art != 0 && !(x >= 105 && x < 125 && y >= 12 && y < 28)) {  // not under the cursor
        ASSERT_EQ(p, view.map.index[art]) << x << "," << y;
      }
    }
  }
}

// A palette shown in the picture's place, as a cycling one would be: the
// hardware shows it, and the panel keeps off the entries that turn.
TEST_F(PictureViewTest, AnotherPaletteCanBeShownWithARangeKeptOut) {
  toggle_view();
  Palette turned = current_picture().palette;
  std::memmove(turned.rgb + 3 * 10, turned.rgb + 3 * 11, 3 * 39);  // 10 ... 49 turned by one
  std::memcpy(turned.rgb + 3 * 49, current_picture().palette.rgb + 3 * 10, 3);
  bool cycling[256] = {};
  for (int i = 10; i < 50; ++i) cycling[i] = true;
  show_view_palette(turned, cycling);
  EXPECT_TRUE(view.mapped);
  EXPECT_EQ(std::memcmp(machine.dac, turned.rgb, 768), 0);
  for (int i = 0; i < 256; ++i) EXPECT_FALSE(cycling[view.map.index[i]]) << i;
  EXPECT_NE(view.map.lightest, 17) << "17, the lightest, turns with the range";
}

TEST_F(PictureViewTest, ToggledTwiceGivesTheMenuColoursScreenAgain) {
  draw_main_screen();
  const Bytes before = screen_bytes();
  EXPECT_EQ(std::memcmp(machine.dac, workspace.menu_palette.rgb, 768), 0);
  toggle_view();
  show_main_palette();
  draw_main_screen();
  EXPECT_NE(screen_bytes(), before);
  toggle_view();
  show_main_palette();
  draw_main_screen();
  EXPECT_FALSE(view.mapped);
  EXPECT_EQ(screen_bytes(), before) << "video memory and DAC as in the menu colours";
}

TEST_F(PictureViewTest, APaletteWithoutContrastKeepsTheMenuColours) {
  for (int i = 0; i < 256; ++i) set_colour(current_picture().palette, i, 30 + i % 8, 30, 30 + i % 5);
  toggle_view();
  show_main_palette();
  EXPECT_TRUE(view.picture_colours);
  EXPECT_FALSE(view.mapped);
  EXPECT_EQ(std::memcmp(machine.dac, workspace.menu_palette.rgb, 768), 0);
}

// The choice outlives the run: VIEW writes it, the next start reads it.
TEST_F(PictureViewTest, TheChoiceIsKeptInTheSettings) {
  const std::string home = make_temp_dir("pixview");
  ASSERT_FALSE(home.empty());
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  settings_switch(true);
  toggle_view();
  view = ViewState{};
  load_view_setting();
  EXPECT_TRUE(view.picture_colours);
  toggle_view();
  load_view_setting();
  EXPECT_FALSE(view.picture_colours);
  settings_switch(false);
  view.picture_colours = true;
  load_view_setting();
  EXPECT_FALSE(view.picture_colours) << "without settings the menu colours";
  std::filesystem::remove_all(home);
}
