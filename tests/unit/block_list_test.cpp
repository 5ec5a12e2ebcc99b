// SAVE GETBLOCKS where a scenario is clumsy: the line reader and the number
// scanning on odd input, old lists that say more or other than they hold,
// no temporary left and no file of the user's touched, failures that must
// leave the old list, and the most rectangles one command takes.
#include "export/block_list.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "machine/frontend/frontend.h"
#include "program_fixture.h"
#include "temp_dir.h"

namespace {
// The first line of every list written. What an old list has in its place is not kept: the last
// case of the old-entries test starts with "x" and comes out with this line.
const std::string HEADER = "File saved by Pixorra Save-Blocks!\r\n";

// One entry is three lines: the marks, the name, the rectangle. name_line brings its own line end,
// so a test can pass "N\n" and expect those bytes back, while the rectangle gets CR LF here.
std::string entry(const std::string& name_line, const std::string& rect) {
  return "#####\r\n" + name_line + rect + "\r\n";
}

// A temporary directory as the current one, on a started program.
class BlockListTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    enter_temp_dir();
  }
  // Leaves two names for one folder: host_dir, through which the tests lay out and inspect files,
  // and dos_dir, which the code under test is given. The old DOS directory is kept for TearDown. A
  // failed ASSERT returns from this helper only.
  void enter_temp_dir() {
    ASSERT_TRUE(dos_getcwd(saved_directory, sizeof saved_directory));
    host_dir = make_temp_dir("pixblocks");
    ASSERT_FALSE(host_dir.empty());
    ASSERT_TRUE(enter_host_dir(host_dir, &dos_dir));
  }
  // The order matters: the program leaves the folder before it is deleted, and the base class
  // comes last because dos_chdir is still needed here.
  void TearDown() override {
    dos_chdir(saved_directory);
    std::filesystem::remove_all(host_dir);
    ProgramTest::TearDown();
  }
  // Binary, so that CR and LF reach the file exactly as the test spells them.
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(host_dir + "/" + file, std::ios::binary) << text;
  }
  // A file that is not there reads as an empty string, which then shows up as a mismatch with the
  // wanted text.
  std::string read(const std::string& file) const {
    std::ifstream in(host_dir + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& file) const { return std::filesystem::exists(host_dir + "/" + file); }
  // The names in a folder below host_dir ("" for host_dir), sorted.
  std::vector<std::string> files_in(const std::string& folder = "") const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(host_dir + "/" + folder)) {
      names.push_back(e.path().filename().string());
    }
    // A directory iterator gives names in no set order. The sort is by byte value, so capitals
    // come before small letters: "TXT.$$$", "list.txt", "txt.$$1".
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dos(const char* file) const { return dos_dir + "\\" + file; }

  char saved_directory[1024];
  std::string host_dir, dos_dir;
};

// Reads every line of text through the list reader.
std::vector<std::string> lines_of(const std::string& host_dir, const std::string& text) {
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before dos_open reads it.
  std::ofstream(host_dir + "/lines.txt", std::ios::binary) << text;
  DosFile* file = dos_open("LINES.TXT", "rb");
  std::vector<std::string> lines;
  std::string line;
  while (file != nullptr && read_list_line(file, line)) lines.push_back(line);
  if (file != nullptr) dos_close(file);
  return lines;
}
}  // namespace

TEST_F(BlockListTest, LinesKeepTheirEndsAndLongOnesStayOneLine) {
  const std::string long_text(100, 'x');
  // Only LF ends a line; a CR elsewhere is ordinary text, and a last line without an end still
  // counts. Of 100 letters 79 are kept, with the line end put after them, and the 21 dropped must
  // not turn up as a line of their own.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"ab\r\ncd\n", {"ab\r\n", "cd\n"}},
      {"a\rb\r\r\n", {"a\rb\r\r\n"}},
      {"last", {"last"}},
      {"cr at the end\r", {"cr at the end\r"}},
      {long_text + "\r\nnext\r\n", {std::string(79, 'x') + "\r\n", "next\r\n"}},
      {"\n\n", {"\n", "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(host_dir, c.text), c.lines) << c.text;
}

TEST(BlockListScan, RectanglesInThePatternsSpacing) {
  // taken is how many numbers were read before the line stopped matching. In "1, 2 / 3, 4" the
  // slash stands where a minus belongs, so it is 2. Spaces may be missing or extra, a sign may
  // follow the separating minus, and numbers out of range stop at INT_MAX or INT_MIN.
  struct Case {
    const char* line;
    int taken;
    BlockRect rect;
  } cases[] = {
      {"10, 20 - 41, 52\r\n", 4, {10, 20, 41, 52}},
      {"  7 ,8-9,   10", 4, {7, 8, 9, 10}},
      {"-3, -4 - -5, +6", 4, {-3, -4, -5, 6}},
      {"1, 2", 2, {1, 2, 0, 0}},
      {"1, 2 / 3, 4", 2, {1, 2, 0, 0}},
      {"99999999999999999999, -99999999999 - 0, 0", 4, {INT_MAX, INT_MIN, 0, 0}},
      {"#####\r\n", 0, {0, 0, 0, 0}},
      {"", 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts at 9 so that numbers not read must be set to 0: "1, 2" has to give 1, 2, 0, 0 and not
    // 1, 2, 9, 9.
    BlockRect rect{9, 9, 9, 9};
    EXPECT_EQ(scan_list_rect(c.line, rect), c.taken) << c.line;
    EXPECT_EQ(rect.x1, c.rect.x1) << c.line;
    EXPECT_EQ(rect.y1, c.rect.y1) << c.line;
    EXPECT_EQ(rect.x2, c.rect.x2) << c.line;
    EXPECT_EQ(rect.y2, c.rect.y2) << c.line;
  }
}

TEST_F(BlockListTest, OldEntriesAsFarAsTheCountAndTheFileGo) {
  const std::string two = entry("A.PIX\r\n", "1, 2 - 3, 4") + entry("B.PIX\r\n", "5, 6 - 7, 8");
  const BlockRect added{10, 20, 41, 52};
  const std::string added_entry = entry("NEW.PIX\r\n", "10, 20 - 41, 52");
  // The new count is the old entries kept plus the one added, whatever the old count said. With
  // two entries held, 9 gives 2 + 1 = 3, and 1 keeps only A.PIX and gives 2. A count that is no
  // number or negative keeps none. Marks may be any line, and a rectangle of two numbers is filled
  // up with zeros.
  struct Case {
    const char* what;
    std::string old_text, want;
  } cases[] = {
      {"no old file", "", HEADER + "1, 1\r\n" + added_entry},
      {"count as held", HEADER + "2, 1\r\n" + two, HEADER + "3, 1\r\n" + two + added_entry},
      {"count above what is held", HEADER + "9, 1\r\n" + two, HEADER + "3, 1\r\n" + two + added_entry},
      {"count below what is held", HEADER + "1, 1\r\n" + two,
       HEADER + "2, 1\r\n" + entry("A.PIX\r\n", "1, 2 - 3, 4") + added_entry},
      {"a last entry cut short", HEADER + "3, 1\r\n" + two + "#####\r\nC.PIX\r\n",
       HEADER + "3, 1\r\n" + two + added_entry},
      {"no number", HEADER + "many, 1\r\n" + two, HEADER + "1, 1\r\n" + added_entry},
      {"a negative number", HEADER + "-2, 1\r\n" + two, HEADER + "1, 1\r\n" + added_entry},
      {"a number too large", HEADER + "99999999999, 1\r\n" + two, HEADER + "3, 1\r\n" + two + added_entry},
      {"header alone", HEADER, HEADER + "1, 1\r\n" + added_entry},
      {"names byte for byte, numbers respaced", "x\n2\n#\nname with spaces \t\n-1,-2-  -3 ,-4\n?\nN\n1, 2\n",
       HEADER + "3, 1\r\n" + entry("name with spaces \t\n", "-1, -2 - -3, -4") + entry("N\n", "1, 2 - 0, 0") +
           added_entry},
  };
  for (const Case& c : cases) {
    // Each case starts without a list; an empty old_text leaves it that way.
    std::filesystem::remove(host_dir + "/list.txt");
    if (!c.old_text.empty()) write("list.txt", c.old_text);
    EXPECT_EQ(write_block_list(dos("LIST.TXT").c_str(), "NEW.PIX", &added, 1), SaveError::none) << c.what;
    EXPECT_EQ(read("list.txt"), c.want) << c.what;
    EXPECT_EQ(files_in(), std::vector<std::string>{"list.txt"}) << c.what << ": no temporary left";
  }
}

TEST_F(BlockListTest, FilesNamedLikeTheOldTemporariesAreTheUsersOwn) {
  const std::string old_text = HEADER + "1, 1\r\n" + entry("A.PIX\r\n", "1, 2 - 3, 4");
  const std::string stale = HEADER + "1, 1\r\n" + entry("STALE.PIX\r\n", "9, 9 - 9, 9");
  write("list.txt", old_text);
  // This file and the folder below occupy two names, and the update must get by without using
  // either.
  write("TXT.$$$", stale);
  std::filesystem::create_directory(host_dir + "/txt.$$1");
  // With no rectangles a null pointer goes with the count 0, and the old entry and its count come
  // out unchanged.
  EXPECT_EQ(write_block_list(dos("LIST.TXT").c_str(), "P.PIX", nullptr, 0), SaveError::none);
  EXPECT_EQ(read("list.txt"), old_text) << "no rectangles: the list as it was";
  EXPECT_EQ(read("TXT.$$$"), stale) << "neither read nor removed";
  EXPECT_EQ(files_in(), (std::vector<std::string>{"TXT.$$$", "list.txt", "txt.$$1"}));
}

TEST_F(BlockListTest, ListInAnotherDirectoryUsesATemporaryThere) {
  std::filesystem::create_directory(host_dir + "/sub");
  write("sub/list.txt", HEADER + "0, 1\r\n");
  const BlockRect r{1, 2, 3, 4};
  EXPECT_EQ(write_block_list(dos("SUB\\LIST.TXT").c_str(), "P.PIX", &r, 1), SaveError::none);
  EXPECT_EQ(read("sub/list.txt"), HEADER + "1, 1\r\n" + entry("P.PIX\r\n", "1, 2 - 3, 4"));
  EXPECT_EQ(files_in("sub"), std::vector<std::string>{"list.txt"});
  // The current directory is the parent here, so a temporary left there instead of beside the list
  // would be seen.
  EXPECT_EQ(files_in(), std::vector<std::string>{"sub"});
}

TEST_F(BlockListTest, ListNamedLikeTheTemporaryIsUpdatedToo) {
  write("TXT.$$$", HEADER + "1, 1\r\n" + entry("A.PIX\r\n", "1, 2 - 3, 4"));
  const BlockRect r{5, 6, 7, 8};
  EXPECT_EQ(write_block_list(dos("TXT.$$$").c_str(), "P.PIX", &r, 1), SaveError::none);
  EXPECT_EQ(read("TXT.$$$"), HEADER + "2, 1\r\n" + entry("A.PIX\r\n", "1, 2 - 3, 4") + entry("P.PIX\r\n", "5, 6 - 7, 8"));
  EXPECT_EQ(files_in(), std::vector<std::string>{"TXT.$$$"});
}

TEST_F(BlockListTest, FailuresLeaveTheOldListAndSayWhy) {
  const BlockRect r{5, 6, 7, 8};
  std::filesystem::create_directory(host_dir + "/dir.txt");
  write("locked.txt", "locked");
  // Replaces the permissions with read for the owner alone, which makes the file read-only to the
  // writer.
  std::filesystem::permissions(host_dir + "/locked.txt", std::filesystem::perms::owner_read);
  struct Case {
    const char* name;
    SaveError error;
  } cases[] = {
      {"DIR.TXT", SaveError::not_a_file},
      {"LOCKED.TXT", SaveError::file_read_only},
      {"NONE\\LIST.TXT", SaveError::no_folder},
  };
  for (const Case& c : cases) EXPECT_EQ(write_block_list(dos(c.name).c_str(), "P.PIX", &r, 1), c.error) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(host_dir + "/dir.txt"));
  EXPECT_EQ(read("locked.txt"), "locked");
  EXPECT_EQ(files_in(), (std::vector<std::string>{"dir.txt", "locked.txt"})) << "no temporary left";
}

namespace {
// The command run from a script on a started program.
class SaveBlockListTest : public BlockListTest {
 protected:
  // Holds back the inherited SetUp, because the program can only start once the script is known.
  // start() then does the same two steps in the same order.
  void SetUp() override {}
  void start(const std::string& script) {
    start_with_script(script);
    enter_temp_dir();
    // The script types a bare file name, so the picture's directory decides where the list goes;
    // the tests look for it in host_dir.
    std::snprintf(current_picture().directory, sizeof current_picture().directory, "%s", dos_dir.c_str());
  }
};

// Types the name into the selector and confirms it on OK.
const std::string TYPE_NAME = "key Left\ntype list.txt\nkey Right\nkey Enter\nwait 20\n";
}  // namespace

TEST_F(SaveBlockListTest, MarkingEndsAtTheMostRectanglesACommandTakes) {
  std::string script = TYPE_NAME;
  // One drag more than the limit, so the marking has to end by itself with a drag still in the
  // script. Drag i runs from (i % 300, 10) to (5, i % 190).
  for (int i = 0; i <= MAX_BLOCK_RECTS; ++i) {
    script += "mouse " + std::to_string(i % 300) + " 10\npress left\nmouse 5 " + std::to_string(i % 190) +
              "\nrelease\n";
  }
  start(script + "wait 20\n");
  save_block_list();
  const std::string text = read("list.txt");
  // The 8 is the length of "500, 1" with its CR LF.
  EXPECT_EQ(text.substr(0, HEADER.size() + 8), HEADER + "500, 1\r\n");
  // Drag 299 goes from (299, 10) to (5, 299 - 190 = 109). The corners are written in the order
  // they were marked, with the larger x first.
  EXPECT_NE(text.find(entry("NONAME1.PIX\r\n", "299, 10 - 5, 109")), std::string::npos) << "the 300th";
  size_t entries = 0;
  // Counts the entries themselves, so a count line that says 500 over fewer entries would fail.
  for (size_t at = text.find("#####"); at != std::string::npos; at = text.find("#####", at + 1)) ++entries;
  EXPECT_EQ(entries, 500u);
}

TEST_F(SaveBlockListTest, CancelledSelectorWritesNothing) {
  start("key Esc\nwait 20\n");
  save_block_list();
  // Not even an empty list or a temporary may remain after Esc.
  EXPECT_TRUE(std::filesystem::is_empty(host_dir));
}
