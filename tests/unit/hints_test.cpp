// The main screen's hint lines: the first keys on a person's first start
// only (no settings file yet, which that start makes), and once for each
// picture with colours of its own that V shows them, until V has been used
// (this run, or ever as the settings say); none without settings (scripts).
#include "app/hints.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include "app/commands.h"
#include "machine/host/settings.h"
#include "program_fixture.h"
#include "temp_dir.h"
#include "ui/font.h"
#include "ui/panel.h"

namespace {
constexpr uint8_t PICTURE = 200;

class HintsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    home = make_temp_dir("pixhints");
    ASSERT_FALSE(home.empty());
    fresh_picture();
  }
  // The picture the hints go over, under a panel in the middle of the screen.
  static void fresh_picture() {
    std::memset(current_picture().pixels, PICTURE, PICTURE_BYTES);
    centre_panel();
  }
  void TearDown() override {
    settings_switch(false);
    std::filesystem::remove_all(home);
    ProgramTest::TearDown();
  }
  // The settings on, their file holding `text` (nullptr: no file yet).
  void settings(const char* text) {
    if (text != nullptr) {
      std::filesystem::create_directories(home + "/pixorra");
      std::ofstream(home + "/pixorra/settings") << text;
    }
    settings_switch(true);
  }
  // Which of the first three text lines the main screen shows a hint on.
  std::string lines_drawn() {
    load_work(current_picture().pixels);
    draw_hints();
    std::string drawn;
    for (int line = 0; line < 3; ++line) {
      bool any = false;
      for (int y = 8 * line; y < 8 * line + 8; ++y) {
        for (int x = 0; x < 64; ++x) any = any || screen.work_buffer[y * screen.work_width + x] != PICTURE;
      }
      drawn += any ? '#' : '.';
    }
    return drawn;
  }
  std::string home;
  const ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
};

TEST_F(HintsTest, FirstStartShowsTheFirstKeysUntilACommand) {
  const ScopedEnv xdg("XDG_CONFIG_HOME", home.c_str());
  settings(nullptr);
  start_hints();
  EXPECT_EQ(lines_drawn(), "##.") << "the keys, and where the guide is";
  EXPECT_TRUE(std::filesystem::exists(home + "/pixorra/settings")) << "the next start is no first one";
  hints_seen();
  EXPECT_EQ(lines_drawn(), "...");
  start_hints();
  EXPECT_EQ(lines_drawn(), "...");
}

// The picture's own palette differs from the menu's unless `own` is false.
TEST_F(HintsTest, ViewHintOncePerPictureUntilVIsUsed) {
  const ScopedEnv xdg("XDG_CONFIG_HOME", home.c_str());
  struct Case {
    const char* settings;  // nullptr: none at all (a script)
    bool own;              // the picture has colours of its own
    bool v_used;           // V was used before the picture came in
    const char* first;     // the lines after the picture came in
  } cases[] = {
      {"welcomed=yes\n", true, false, "#.."},
      {"welcomed=yes\nview=menu\n", true, false, "..."},  // V used in an earlier run
      {"welcomed=yes\nview=picture\n", true, false, "..."},
      {"welcomed=yes\n", false, false, "..."},  // the menu colours are its own
      {"welcomed=yes\n", true, true, "..."},
      {nullptr, true, false, "..."},
  };
  for (const Case& c : cases) {
    ProgramTest::TearDown();  // a fresh start for each case
    ProgramTest::SetUp();
    fresh_picture();
    if (c.settings != nullptr) {
      settings(c.settings);
    } else {
      settings_switch(false);
    }
    if (c.own) current_picture().palette.rgb[3 * 7] ^= 1;
    start_hints();
    if (c.v_used) {
      toggle_view();
      toggle_view();
    }
    picture_came_in(workspace.current_slot);
    const char* what = c.settings != nullptr ? c.settings : "(no settings)";
    EXPECT_EQ(lines_drawn(), c.first) << what;
    EXPECT_EQ(lines_drawn(), c.first) << what << ": it stands until a command";
    hints_seen();
    EXPECT_EQ(lines_drawn(), "...") << what << ": once for the picture";
    picture_came_in(workspace.current_slot);
    EXPECT_EQ(lines_drawn(), c.first) << what << ": and once for the next";
    hints_seen();
  }
}
}  // namespace
