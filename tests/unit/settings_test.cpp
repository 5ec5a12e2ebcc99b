// The settings file: where it lives, reading and writing a key, the lines
// it keeps, and files that are not what it writes.  Every test points
// XDG_CONFIG_HOME and HOME at a temporary directory and puts them back.
#include "machine/host/settings.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;

// The helpers reach the file directly, not through the settings functions, so each side of a read
// or write is checked against the bytes on disk.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = make_temp_dir("pixsettings");
    // With an empty home, file() would point below the root directory. A fatal failure in SetUp
    // makes gtest skip the test body.
    ASSERT_FALSE(home.empty());
    settings_switch(true);
  }
  void TearDown() override {
    // Switched off again so that later tests in the same process neither read nor write settings.
    settings_switch(false);
    fs::remove_all(home);
  }
  // This is the path the program uses only while XDG_CONFIG_HOME is home + "/config", which is why
  // the tests that use it set that variable first.
  std::string file() const { return home + "/config/pixorra/settings"; }
  void write(const std::string& text) {
    fs::create_directories(home + "/config/pixorra");
    std::ofstream(file(), std::ios::binary) << text;
  }
  // A missing file reads as an empty string, the same as an empty one; tests that must tell them
  // apart ask fs::exists.
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string home;
};
}  // namespace

TEST_F(SettingsTest, PathFromXdgConfigHomeElseHome) {
  const std::string config = home + "/config";
  struct Case {
    // nullptr leaves the variable unset, which is a different case from setting it to an empty
    // string; both fall back to HOME.
    const char* xdg;
    const char* home_dir;
    std::string want;
  } cases[] = {
      {config.c_str(), "/nowhere", config + "/pixorra/settings"},
      {nullptr, home.c_str(), home + "/.config/pixorra/settings"},
      {"", home.c_str(), home + "/.config/pixorra/settings"},
      {"relative/dir", home.c_str(), home + "/.config/pixorra/settings"},  // not absolute: ignored
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Both variables go back to their former values at the end of each round, so no row sees the
    // settings of the one before.
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv h("HOME", c.home_dir);
    EXPECT_EQ(settings_path(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST_F(SettingsTest, ValueWrittenIsReadBackAndOtherLinesStay) {
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/config").c_str());
  std::string value;
  EXPECT_FALSE(settings_get("view", value)) << "no file yet";
  ASSERT_TRUE(settings_set("view", "picture")) << "the directories are made";
  ASSERT_TRUE(settings_get("view", value));
  EXPECT_EQ(value, "picture");
  EXPECT_EQ(read(), "view=picture\n");

  // The text mixes what a hand-edited file may hold: a CRLF comment, blanks around the equals
  // sign, an empty line, a key given twice and a last line without its line end.
  write("# my settings\r\ncolour = red\n\n view = menu \nview=again\nlast=1");
  ASSERT_TRUE(settings_get("view", value));
  EXPECT_EQ(value, "again") << "the last line of a key counts";
  ASSERT_TRUE(settings_get("colour", value));
  EXPECT_EQ(value, "red") << "blanks around key and value";
  // Only the second view line changes, from again to picture. The first one, with its blanks,
  // stays because it does not count.
  ASSERT_TRUE(settings_set("view", "picture"));
  EXPECT_EQ(read(), "# my settings\r\ncolour = red\n\n view = menu \nview=picture\nlast=1")
      << "the line that counts set; every other byte as it was";
  ASSERT_TRUE(settings_get("view", value));
  EXPECT_EQ(value, "picture");
  // A new key goes at the end. The line last=1 had no line end, so one is added first; otherwise
  // the two would run together as last=1new=x y.
  ASSERT_TRUE(settings_set("new", "x y"));
  EXPECT_EQ(read(), "# my settings\r\ncolour = red\n\n view = menu \nview=picture\nlast=1\nnew=x y\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(home + "/config/pixorra"), fs::directory_iterator{}), 1)
      << "no temporary file is left";
}

TEST_F(SettingsTest, NothingIsReadOrWrittenWhileOff) {
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/config").c_str());
  // The file holds a value for the key, so the failed read below comes from the switch and not
  // from a missing file.
  write("view=picture\n");
  settings_switch(false);
  std::string value;
  EXPECT_FALSE(settings_get("view", value));
  EXPECT_FALSE(settings_set("view", "menu"));
  EXPECT_EQ(read(), "view=picture\n");
}

TEST_F(SettingsTest, KeysAndValuesThatWouldBreakTheFormatAreRefused) {
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/config").c_str());
  // Written as they are, these would not read back as the same key: a line without a key or
  // starting with # gives no value, an equals sign ends the key early, and a line feed makes two
  // lines.
  for (const char* key : {"", "a=b", "#view", "two\nlines"}) {
    EXPECT_FALSE(settings_set(key, "x")) << key;
  }
  EXPECT_FALSE(settings_set("view", "two\nlines"));
  // The refusal comes before anything is created.
  EXPECT_FALSE(fs::exists(file()));
}

// Files the program did not write: read as far as they make sense, never
// grown without bound, never a crash.
TEST_F(SettingsTest, StrangeFilesGiveNoValueOrTheirOwn) {
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/config").c_str());
  std::string binary(300, '\0');
  // 37 is odd, so the first 256 bytes take every value once, NUL, line feed and the equals sign
  // among them.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37);
  struct Case {
    const char* what;
    std::string text;
    // Found and empty are separate answers: "view=" is found with an empty value, while "view
    // picture" is not found at all.
    bool found;
    std::string value;
  } cases[] = {
      {"empty", "", false, ""},
      {"no equals sign", "view picture\n", false, ""},
      {"no key", "=picture\n", false, ""},
      {"a comment", "#view=picture\n", false, ""},
      {"another key that starts alike", "viewer=picture\n", false, ""},
      {"empty value", "view=\n", true, ""},
      {"binary", binary, false, ""},
      {"a very long line", "view=" + std::string(60000, 'x') + "\n", true, std::string(60000, 'x')},
      {"too large to be ours", "view=picture\n" + std::string(70000, '#'), false, ""},
  };
  for (const Case& c : cases) {
    write(c.text);
    std::string value;
    EXPECT_EQ(settings_get("view", value), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.what;
    }
  }
  // The loop left a regular file here, which has to go before a directory can take its name.
  fs::remove(file());
  fs::create_directories(file());  // a directory where the file should be
  std::string value;
  EXPECT_FALSE(settings_get("view", value));
  EXPECT_FALSE(settings_set("view", "menu"));
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenFailsQuietly) {
  std::ofstream(home + "/plain") << "a file, not a directory";
  // The path is absolute, so it is used and HOME is not tried; but no directory can be made below
  // a plain file.
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/plain").c_str());
  EXPECT_FALSE(settings_set("view", "picture"));
  std::string value;
  EXPECT_FALSE(settings_get("view", value));
}

// Setting a key keeps the other lines of the file, so writing after an incomplete read would lose
// whatever had not been read.
TEST_F(SettingsTest, AFileNotReadWholeIsNeverRewritten) {
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/config").c_str());
  std::string big = "# my settings\n";
  while (big.size() < 140 * 1024) big += "colour=red  # a line of the user's own, kept as it is\n";
  struct Case {
    const char* what;
    // The second row gives its length because a string built from the bare literal would end at
    // the first NUL, right after the view line.
    std::string text;
  } cases[] = {
      {"140 KB", big},
      {"not text", std::string("view=menu\n\0\0\0other=1\n", 22)},
  };
  for (const Case& c : cases) {
    write(c.text);
    EXPECT_FALSE(settings_set("view", "picture")) << c.what;
    EXPECT_EQ(read(), c.text) << c.what << ": byte for byte";
  }
}

TEST_F(SettingsTest, ASettingsFileBehindALinkIsWrittenThroughIt) {
  ScopedEnv xdg("XDG_CONFIG_HOME", (home + "/config").c_str());
  fs::create_directories(home + "/config/pixorra");
  fs::create_directories(home + "/dotfiles");
  std::ofstream(home + "/dotfiles/pixorra.conf", std::ios::binary) << "# mine\nview=menu\n";
  fs::create_symlink(home + "/dotfiles/pixorra.conf", file());
  // A link where the old temporary went, planted to catch a write.
  std::ofstream(home + "/victim", std::ios::binary) << "victim";
  // A write that opened this fixed name would follow the link and overwrite the victim file.
  fs::create_symlink(home + "/victim", file() + ".new");
  ASSERT_TRUE(settings_set("view", "picture"));
  // is_symlink looks at the link itself, while read() follows it. Replacing the link with a new
  // regular file would pass the second check but not this one.
  EXPECT_TRUE(fs::is_symlink(file())) << "the link stays";
  EXPECT_EQ(read(), "# mine\nview=picture\n");
  std::ifstream victim(home + "/victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "victim");
  EXPECT_EQ(std::distance(fs::directory_iterator(home + "/dotfiles"), fs::directory_iterator{}), 1)
      << "no temporary left beside the file";
}
