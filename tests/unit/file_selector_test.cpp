// The file selector: the list a directory gives and its order, the path
// steps, 8.3 name editing, the list keys and the dialog run from keys.
#include "ui/file_selector.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "input/input.h"
#include "machine/dos/dos_files.h"
#include "machine/pc/pc.h"
#include "program_fixture.h"
#include "temp_dir.h"

namespace {
constexpr uint16_t KEY_ENTER = 0x1C0D, KEY_ESC = 0x011B, KEY_LEFT = 0x4B00, KEY_RIGHT = 0x4D00,
                   KEY_BACKSPACE = 0x0E08, KEY_PGDN = 0x5100, KEY_DOWN = 0x5000;

class FileSelectorTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(dos_getcwd(saved_directory, sizeof saved_directory));
    char pattern[] = "/tmp/pixselXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    host_dir = pattern;
    host_to_dos_path(host_dir.c_str(), dos_dir, sizeof dos_dir);
    ASSERT_TRUE(dos_chdir(dos_dir));
  }
  void TearDown() override {
    dos_chdir(saved_directory);
    std::filesystem::remove_all(host_dir);
    selector.entries.clear();
    ProgramTest::TearDown();
  }
  void make_file(const std::string& file) const { std::ofstream(host_dir + "/" + file) << "x"; }
  void make_dir(const std::string& dir) const { std::filesystem::create_directory(host_dir + "/" + dir); }
  std::string dir_path(const char* pattern) const { return std::string(dos_dir) + "\\" + pattern; }

  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const FileEntry& e : selector.entries) n.push_back(e.name);
    return n;
  }
  static void push_keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) machine_push_key(k);
  }
  static void push_text(const char* text) {
    for (; *text != 0; ++text) machine_push_key(static_cast<uint8_t>(*text));
  }
  // Runs the dialog on the temporary directory with the keys already pushed.
  bool run(const char* pattern, const char* proposed) {
    std::snprintf(path, sizeof path, "%s", dir_path(pattern).c_str());
    std::snprintf(name, sizeof name, "%s", proposed);
    return file_selector("- TEST -", path, name);
  }

  char saved_directory[1024];
  char dos_dir[1024];
  std::string host_dir;
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES];
};

TEST_F(FileSelectorTest, ListsDirectoriesFilesParentThenOtherDrives) {
  for (const char* d : {"ZDIR", "ADIR", "D.EXT"}) make_dir(d);
  for (const char* f : {"b.pix", "A.PCX", "NOEXT"}) make_file(f);
  const ScopedEnv d("PIXORRA_DRIVE_D", host_dir.c_str());
  build_file_list(dir_path("*.*").c_str());
  EXPECT_EQ(names(), (std::vector<std::string>{"ADIR", "D.EXT", "ZDIR", "A.PCX", "B.PIX", "NOEXT", "..", "D:"}));
  EXPECT_EQ(file_entry_count(selector.entries), 3);
  EXPECT_TRUE(is_directory_entry(selector.entries[6]));
  EXPECT_TRUE(is_drive_entry(selector.entries.back()));

  build_file_list(dir_path("*.PCX").c_str());
  EXPECT_EQ(names(), (std::vector<std::string>{"ADIR", "D.EXT", "ZDIR", "A.PCX", "..", "D:"}));
  EXPECT_EQ(file_entry_count(selector.entries), 1);

  // Patterns joined by ";": a file matching two of them is listed once.
  build_file_list(dir_path("*.PCX;*.PIX;*.P*").c_str());
  EXPECT_EQ(names(), (std::vector<std::string>{"ADIR", "D.EXT", "ZDIR", "A.PCX", "B.PIX", "..", "D:"}));
}

TEST_F(FileSelectorTest, LongNamesListedByTheirAliases) {
  make_dir("My Pictures");
  make_dir("Old.Photos.2019");
  for (const char* f : {"sunset_gradient.pcx", "photo.final.bmp", "much-too-long-name.pix", "short.pix", ".hidden.pix"}) {
    make_file(f);
  }
  build_file_list(dir_path("*.*").c_str());
  EXPECT_EQ(names(), (std::vector<std::string>{"MYPICT~1", "OLDPHO~1.201", "MUCHTO~1.PIX", "PHOTOF~1.BMP", "SHORT.PIX",
                                               "SUNSET~1.PCX", ".."}));
  std::vector<std::string> long_names;
  for (size_t i = 0; i < 7; ++i) long_names.push_back(selector.entries[i].long_name);
  EXPECT_EQ(long_names, (std::vector<std::string>{"My Pictures", "Old.Photos.2019", "much-too-long-name.pix",
                                                   "photo.final.bmp", "", "sunset_gradient.pcx", ""}));
  EXPECT_EQ(file_entry_count(selector.entries), 4);

  build_file_list(dir_path("*.PCX").c_str());
  EXPECT_EQ(names(), (std::vector<std::string>{"MYPICT~1", "OLDPHO~1.201", "SUNSET~1.PCX", ".."}));
}

// Only drives that are there are listed, in letter order, the current one
// left out: C: always, and those the settings map (past M: too).
TEST_F(FileSelectorTest, DrivesListedAreTheOnesThere) {
  const std::string other = host_dir + "/other";
  make_dir("other");
  const ScopedEnv d("PIXORRA_DRIVE_D", other.c_str()), q("PIXORRA_DRIVE_Q", other.c_str()),
      gone("PIXORRA_DRIVE_B", "/nowhere/at/all");
  struct Case {
    const char* path;
    std::vector<std::string> drives;
  } cases[] = {
      {"C:\\*.*", {"D:", "Q:"}},
      {"D:\\*.*", {"C:", "Q:"}},
      {"Q:\\*.*", {"C:", "D:"}},
  };
  for (const Case& c : cases) {
    build_file_list(c.path);
    std::vector<std::string> drives;
    for (const FileEntry& e : selector.entries) {
      if (is_drive_entry(e)) drives.push_back(e.name);
    }
    EXPECT_EQ(drives, c.drives) << c.path;
  }
}

TEST_F(FileSelectorTest, FindFileEntryTakesFilesOnly) {
  make_dir("SAME");
  make_file("X.PIX");
  build_file_list(dir_path("*.*").c_str());
  EXPECT_EQ(find_file_entry("SAME"), -1);
  EXPECT_EQ(find_file_entry("X.PIX"), 1);
  EXPECT_EQ(find_file_entry("Y.PIX"), -1);
}

TEST(FileSelectorPaths, ParentAndChild) {
  struct Case {
    const char* path;
    const char* parent;
  } cases[] = {
      {"C:\\A\\B\\*.*", "C:\\A\\*.*"},
      {"C:\\A\\*.PCX", "C:\\*.PCX"},
      {"C:\\*.*", "C:\\*.*"},
      {"*.*", "*.*"},
  };
  for (const Case& c : cases) {
    char buffer[SELECTOR_PATH_BYTES];
    std::strcpy(buffer, c.path);
    parent_path(buffer);
    EXPECT_STREQ(buffer, c.parent) << c.path;
  }
  char buffer[SELECTOR_PATH_BYTES] = "C:\\A\\*.PCX";
  EXPECT_TRUE(child_path(buffer, "SUB"));
  EXPECT_STREQ(buffer, "C:\\A\\SUB\\*.PCX");
  // A child that would not fit leaves the path as it was.
  std::string deep = "C:\\" + std::string(SELECTOR_PATH_BYTES - 12, 'D') + "\\*.*";
  std::strcpy(buffer, deep.c_str());
  EXPECT_FALSE(child_path(buffer, "TWELVE.CHARS"));
  EXPECT_EQ(std::string(buffer), deep);
}

// The path line shows a path too long for it from the left, from a
// backslash on, so that no name is cut.
TEST(FileSelectorPaths, PathLineShortenedFromTheLeft) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"C:\\*.*", "C:\\*.*"},
      {"C:\\PICS\\ABCDEF\\*.*", "C:\\PICS\\ABCDEF\\*.*"},  // 18: fits
      {"C:\\TMP\\NEWCOMER\\FMT\\*.*", "...\\FMT\\*.*"},
      {"C:\\TMP\\A\\LONGPATTERNNAME.*", "...NGPATTERNNAME.*"},  // no backslash in the end: cut
      {"C:\\PICS\\*.GPL;*.PAL;*.ACT;*.HEX", "C:\\PICS\\*.GPL;.."},  // the first of the kinds
      {"C:\\TMP\\WALK\\*.GPL;*.PAL;*.ACT;*.HEX", "...\\WALK\\*.GPL;.."},
  };
  for (const Case& c : cases) EXPECT_EQ(shortened_path(c.path, 18), c.shown) << c.path;
  EXPECT_EQ(shortened_path("C:\\TMP\\A\\LONGPATTERNNAME.*", 18).size(), 18u);
}

// A name is taken as typed, case and blanks kept, so that a long host name
// can be typed in full (MYDRAWING.BMP is not cut to MYDRAWIN.GBM) and
// reaches the host as the user wrote it; only control codes, and a blank
// before the name, are ignored; a full field takes no more and beeps.
// Ctrl+Backspace empties the field.
TEST(FileSelectorNames, EditingTakesTheNameAsTyped) {
  const std::string longest(TYPED_NAME_CHARS, 'A');
  struct Case {
    std::string before;
    int ch;
    std::string after;
    bool beeps;
  } cases[] = {
      {"MYDRAWIN", 'G', "MYDRAWING", false},  // a ninth letter before any dot
      {"MYDRAWING.BM", 'P', "MYDRAWING.BMP", false},
      {"ABC.DEF", 'G', "ABC.DEFG", false},                       // four after the dot
      {"PHOTO.FINAL", '.', "PHOTO.FINAL.", false},               // a second dot
      {"My", ' ', "My ", false},                                 // blanks inside a name
      {"", ' ', "", false},                                      // but none before it
      {"AB", 7, "AB", false},                                    // control codes
      {"ab", 'C', "abC", false},                                 // the case as typed
      {"AB", 0xE9, "AB\xE9", false},                             // codes from 128 on are characters too
      {longest.substr(1), 'M', longest.substr(1) + "M", false},  // the last one taken
      {longest, 'M', longest, true},                             // full
      {"", '.', ".", false},
      {"My Pic.png", CLEAR_NAME_KEY, "", false},
  };
  for (const Case& c : cases) {
    char buffer[SELECTOR_NAME_BYTES];
    std::strcpy(buffer, c.before.c_str());
    testing::internal::CaptureStdout();
    edit_name(buffer, c.ch);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(buffer), c.after) << c.before << " + " << c.ch;
    EXPECT_EQ(console == "\a", c.beeps) << c.before << " + " << c.ch;
  }
}

TEST(FileSelectorKeys, PageDownAndUpOnFortyEntries) {
  selector.entries.assign(40, FileEntry{0, "F", false, ""});
  selector.list_top = selector.list_cursor = 0;
  selector.dialog_focus = DialogFocus::list;
  const int steps[][2] = {{13, 13}, {26, 26}, {39, 39}, {39, 39}};
  for (const auto& step : steps) {
    handle_event(EVENT_PAGE_DOWN, selector.list_cursor);
    EXPECT_EQ(selector.list_cursor, step[0]);
    EXPECT_EQ(selector.list_top, step[1]);
  }
  handle_event(EVENT_PAGE_UP, selector.list_cursor);
  EXPECT_EQ(selector.list_cursor, 26);
  handle_event(EVENT_UP, selector.list_cursor);
  EXPECT_EQ(selector.list_cursor, 25);
  EXPECT_EQ(selector.list_top, 25);
  // A short list: PgDn goes to the last entry, and Down stops there.
  selector.entries.assign(3, FileEntry{0, "F", false, ""});
  selector.list_top = selector.list_cursor = 0;
  handle_event(EVENT_PAGE_DOWN, 0);
  handle_event(EVENT_DOWN, 2);
  EXPECT_EQ(selector.list_cursor, 2);
  EXPECT_EQ(selector.list_top, 2);
  selector.entries.clear();
}

// The wheel moves the list three rows a notch, no further than its last
// page, and the cursor stays on a row in view.
TEST(FileSelectorKeys, WheelScrollsThreeRowsANotch) {
  struct Case {
    int count, top, cursor, notches;
    int want_top, want_cursor;
  } cases[] = {
      {40, 0, 0, 1, 3, 3},                                // the cursor comes along from the top row
      {40, 3, 10, 2, 9, 10},                              // a cursor still in view stays
      {40, 9, 9, 10, 27, 27},                             // down to the last page, 27 to 39
      {40, 27, 39, -1, 24, 36},                           // up: the cursor onto the last row in view
      {40, 24, 30, -20, 0, 12}, {40, 39, 39, 1, 39, 39},  // past the last page (as PgDn leaves it): no further
      {5, 0, 2, 1, 0, 2},                                 // a list that fits does not move
  };
  for (const Case& c : cases) {
    selector.entries.assign(static_cast<size_t>(c.count), FileEntry{0, "F", false, ""});
    selector.list_top = c.top;
    selector.list_cursor = c.cursor;
    scroll_list(c.notches);
    EXPECT_EQ(selector.list_top, c.want_top) << c.top << " + " << c.notches;
    EXPECT_EQ(selector.list_cursor, c.want_cursor) << c.top << " + " << c.notches;
  }
  selector.entries.clear();
}

TEST_F(FileSelectorTest, FileConfirmedByTwoActivations) {
  make_file("A.PIX");
  make_file("B.PIX");
  push_keys({KEY_DOWN, KEY_ENTER, KEY_ENTER});
  EXPECT_TRUE(run("*.*", "NONAME1.PIX"));
  EXPECT_EQ(std::string(name), dir_path("B.PIX"));
  EXPECT_EQ(std::string(path), dir_path("*.*"));
}

TEST_F(FileSelectorTest, EscCancelsWithTheFullName) {
  push_keys({KEY_ESC});
  EXPECT_FALSE(run("*.*", "pic.pix"));
  EXPECT_EQ(std::string(name), dir_path("PIC.PIX"));
}

TEST_F(FileSelectorTest, TypedPatternRereadsTheList) {
  make_file("A.PCX");
  make_file("B.PIX");
  push_keys({KEY_LEFT});
  for (int i = 0; i < 11; ++i) push_keys({KEY_BACKSPACE});
  push_text("*.pcx");
  push_keys({KEY_ENTER, KEY_ESC});
  EXPECT_FALSE(run("*.*", "NONAME1.PIX"));
  EXPECT_EQ(std::string(path), dir_path("*.PCX"));
  EXPECT_EQ(std::string(name), std::string(dos_dir) + "\\");
}

TEST_F(FileSelectorTest, TypedNameConfirmedOnOk) {
  push_keys({KEY_LEFT, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE});
  push_text("My new.pcx  ");
  push_keys({KEY_RIGHT, KEY_ENTER});
  EXPECT_TRUE(run("*.*", "OLD"));
  EXPECT_EQ(std::string(name), dir_path("My new.pcx")) << "as typed, without the blanks after it";
}

// Enter in the name field: a new name is confirmed at once; a listed file's
// name moves the cursor to its entry (third in the list), so a second Enter
// confirms it; a directory's name, a pattern and an empty name keep the
// dialog open.
TEST_F(FileSelectorTest, EnterInTheNameField) {
  make_dir("SUB");
  make_file("A.PIX");
  make_file("OLD.PIX");
  make_file("Z.PCX");
  struct Case {
    const char* typed;
    std::vector<uint16_t> then;  // after the first Enter
    bool confirmed;
    const char* name;  // after the directory and "\"
    const char* path;  // pattern after the directory and "\"
  } cases[] = {
      {"new.pix", {}, true, "new.pix", "*.*"},          {"NOEXT", {}, true, "NOEXT", "*.*"},
      {"old.pix", {KEY_ENTER}, true, "OLD.PIX", "*.*"},  // the field takes the entry's name
      {"old.pix", {KEY_ESC}, false, "OLD.PIX", "*.*"},  {"sub", {KEY_ESC}, false, "sub", "*.*"},
      {"*.pcx", {KEY_ESC}, false, "", "*.PCX"},         {"", {KEY_ESC}, false, "", "*.*"},
  };
  for (const Case& c : cases) {
    push_keys({KEY_LEFT});
    for (int i = 0; i < 12; ++i) push_keys({KEY_BACKSPACE});
    push_text(c.typed);
    push_keys({KEY_ENTER});
    for (uint16_t key : c.then) machine_push_key(key);
    machine_push_key('Q');
    EXPECT_EQ(run("*.*", "PROPOSED.PIX"), c.confirmed) << c.typed;
    EXPECT_EQ(std::string(name), std::string(dos_dir) + "\\" + c.name) << c.typed;
    EXPECT_EQ(std::string(path), dir_path(c.path)) << c.typed;
    ASSERT_TRUE(key_waiting()) << c.typed << ": the dialog read too far";
    EXPECT_EQ(read_key(), 'Q') << c.typed;
  }
}

TEST_F(FileSelectorTest, EmptyNameOnOkMovesToTheNameField) {
  // Enter on OK with no name keeps the dialog open, in the name field.
  push_keys({KEY_RIGHT, KEY_ENTER});
  push_text("x");
  push_keys({KEY_RIGHT, KEY_ENTER});
  EXPECT_TRUE(run("*.*", ""));
  EXPECT_EQ(std::string(name), dir_path("x"));
}

TEST_F(FileSelectorTest, DirectoriesAndDrivesAreEntered) {
  make_dir("SUB");
  std::ofstream(host_dir + "/SUB/IN.PIX") << "x";
  // Into SUB (the first entry), then Backspace twice: up to the parent's parent.
  push_keys({KEY_ENTER, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ESC});
  EXPECT_FALSE(run("*.*", "N.PIX"));
  const std::string dir = dos_dir;
  EXPECT_EQ(std::string(path), dir.substr(0, dir.rfind('\\')) + "\\*.*") << "the folder above this one";

  push_keys({KEY_ENTER, KEY_ESC});
  EXPECT_FALSE(run("*.*", "N.PIX"));
  EXPECT_EQ(std::string(path), dir_path("SUB\\*.*"));

  const ScopedEnv m("PIXORRA_DRIVE_M", host_dir.c_str());
  push_keys({KEY_PGDN, KEY_PGDN, KEY_ENTER, KEY_ESC});  // the last entry is drive M:
  EXPECT_FALSE(run("*.PCX", "N.PIX"));
  EXPECT_STREQ(path, "M:\\*.PCX");
  EXPECT_STREQ(name, "M:\\");
}
}  // namespace
