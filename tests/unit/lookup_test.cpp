// File lookup on a host tree of the test's own: disk before the archives,
// the archive order, first entry wins, names in any case, the data
// directory, the tree search, the member window after every kind of lookup,
// and damaged archives.
#include "files/lookup/lookup.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include "files/lookup/archive_format.h"
#include "temp_dir.h"

namespace {

// One directory entry of a test archive. The offset counts from the archive's first byte, and
// nothing here checks it or the length, so a test can describe entries that do not fit the file.
struct Entry {
  std::string name;
  int32_t offset;
  int32_t length;
};

// Low byte first. The cast to unsigned comes before the shift, so a negative value goes out as its
// two's complement bytes: -10 becomes F6 FF FF FF.
void put32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// Only the characters of the name go through archive_name_byte; the rest of the field stays plain
// zero and so holds the terminator. The name must therefore be shorter than ARCHIVE_NAME_BYTES.
std::string stored_name(const std::string& name) {
  std::string field(ARCHIVE_NAME_BYTES, '\0');
  for (size_t i = 0; i < name.size(); ++i) field[i] = static_cast<char>(archive_name_byte(static_cast<uint8_t>(name[i])));
  return field;
}

// An archive with entries exactly as given, followed by `data`.
std::string raw_archive(int32_t entry_count, const std::vector<Entry>& entries, const std::string& data,
                        const char* signature = "OO") {
  std::string out(signature, 2);
  // The count is the caller's, not entries.size(), so a test can claim 1000 entries and store one.
  put32(out, entry_count);
  for (const Entry& e : entries) {
    out += stored_name(e.name);
    put32(out, e.offset);
    put32(out, e.length);
  }
  return out + data;
}

// An archive holding the members (name, contents) one after the other.
std::string archive(const std::vector<std::pair<std::string, std::string>>& members) {
  int32_t offset = ARCHIVE_HEADER_BYTES + ARCHIVE_ENTRY_BYTES * static_cast<int32_t>(members.size());
  std::vector<Entry> entries;
  std::string data;
  for (const auto& [name, contents] : members) {
    // data.size() is read before the contents are appended, so it is this member's distance from
    // the first one: behind the 12 bytes of "data-fselect" the second member starts at offset +
    // 12.
    entries.push_back({name, offset + static_cast<int32_t>(data.size()), static_cast<int32_t>(contents.size())});
    data += contents;
  }
  return raw_archive(static_cast<int32_t>(entries.size()), entries, data);
}

// The member window of a lookup, read from the stream it returned.
std::string member(const DataFile& found) {
  if (found.file == nullptr) return "<none>";
  std::string text(static_cast<size_t>(found.member_length), '\0');
  EXPECT_EQ(dos_tell(found.file), found.member_offset) << "the stream stands at the member's first byte";
  size_t n = dos_read(text.data(), 1, text.size(), found.file);
  text.resize(n);
  dos_close(found.file);
  return text;
}

// Each test runs inside a fresh directory, with an empty datadir below it named by PIXORRA_DATA.
// The current directory and the environment belong to the whole process: SetUp sets both anew,
// while TearDown restores only the directory, and does so before deleting the tree.
class LookupTest : public ::testing::Test {
 protected:
  std::string root;
  char saved_cwd[4096] = "";

  void SetUp() override {
    root = make_temp_dir("pixorra-lookup-");
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(dos_getcwd(saved_cwd, sizeof saved_cwd));
    ASSERT_TRUE(enter_host_dir(root));
    make_dir("datadir");
    setenv("PIXORRA_DATA", (root + "/datadir").c_str(), 1);
  }
  void TearDown() override {
    dos_chdir(saved_cwd);
    std::string command = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void write_host(const std::string& path, const std::string& bytes) {
    std::ofstream(root + "/" + path, std::ios::binary) << bytes;
  }
  void make_dir(const std::string& path) { ASSERT_EQ(mkdir((root + "/" + path).c_str(), 0755), 0); }
};

}  // namespace

// The same names stand in several places on purpose, each copy with a text of its own, so the
// contents tell which copy answered.
TEST_F(LookupTest, DiskThenArchivesInOrderThenDataDirectory) {
  write_host("Data.One", archive({{"FSELECT.PIX", "data-fselect"}, {"TWICE.PIX", "data-twice"},
                                  {"twice.pix", "data-twice-second"}, {"ONDISK.PIX", "archived"}}));
  write_host("ONLY.ONE", archive({{"twice.PIX", "only-twice"}}));
  write_host("video.one", archive({{"Clip.Fli", "video-clip"}}));
  write_host("datadir/AUDIO.ONE", archive({{"TEST.MOD", "data-dir-module"}, {"FSELECT.PIX", "data-dir-fselect"}}));
  write_host("OnDisk.Pix", "disk");
  struct Case {
    const char* name;
    std::string contents;
  } cases[] = {
      {"ONDISK.PIX", "disk"},                // on disk before any archive
      {"fselect.pix", "data-fselect"},       // any case; current directory before the data directory
      {"TWICE.PIX", "only-twice"},           // ONLY.ONE before DATA.ONE
      {"CLIP.FLI", "video-clip"},            // the last archive is probed too
      {"test.mod", "data-dir-module"},       // the data directory's archives
      {"SUB\\FSELECT.PIX", "<none>"},        // names are compared whole
      {"NOWHERE.PIX", "<none>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(member(open_data_file(c.name)), c.contents) << c.name;
  }
  // Naming the archive leaves ONLY.ONE out, so the answer shows the order inside DATA.ONE, which
  // also holds twice.pix with another text.
  EXPECT_EQ(member(open_archive_member("DATA.ONE", "TWICE.PIX")), "data-twice") << "first entry wins";
}

// The lookups run in the order archive, disk, tree, miss, so that a window or flag left over from
// the one before would show: the archive hit has an offset above 0, and the disk file after it
// must start at 0.
TEST_F(LookupTest, MemberWindowAfterEachKindOfLookup) {
  std::string contents = archive({{"IN.PIX", "member"}});
  write_host("DATA.ONE", contents);
  write_host("disk.pix", "0123456789");
  make_dir("deep");
  write_host("deep/tree.pix", "tree!");

  DataFile f = open_data_file("IN.PIX");
  ASSERT_NE(f.file, nullptr);
  EXPECT_EQ(f.member_offset, ARCHIVE_HEADER_BYTES + ARCHIVE_ENTRY_BYTES);
  EXPECT_EQ(f.member_length, 6);
  dos_close(f.file);

  f = open_data_file("DISK.PIX");
  ASSERT_NE(f.file, nullptr);
  EXPECT_EQ(f.member_offset, 0) << "disk right after an archive hit";
  EXPECT_EQ(f.member_length, 10);
  EXPECT_EQ(dos_tell(f.file), 0);
  dos_close(f.file);

  f = open_data_file("TREE.PIX");
  ASSERT_NE(f.file, nullptr);
  EXPECT_TRUE(tree_search_found);
  EXPECT_EQ(f.member_offset, 0);
  EXPECT_EQ(f.member_length, 5);
  dos_close(f.file);

  f = open_data_file("NONE.PIX");
  EXPECT_EQ(f.file, nullptr);
  EXPECT_EQ(f.member_offset, 0);
  EXPECT_EQ(f.member_length, 0);
  EXPECT_FALSE(tree_search_found);
}

// Alder sorts before Beta, so the walk meets the directory named Target.Pix before the file of
// that name and must go on past it.
TEST_F(LookupTest, TreeSearchTwoDown) {
  make_dir("Alpha");
  make_dir("Alpha/Beta");
  make_dir("Alpha/Alder");
  make_dir("Alpha/Alder/Target.Pix");  // met first: entered, never returned
  write_host("Alpha/Beta/Target.Pix", "found");
  const char asked[] = "TARGET.PIX";
  EXPECT_EQ(member(open_data_file(asked)), "found");
  EXPECT_STREQ(asked, "TARGET.PIX") << "the caller's text is unchanged";

  // search_tree writes the path it finds into the caller's buffer, hence the full TREE_NAME_BYTES.
  // The flag is cleared by hand so that a true left by the lookup above cannot pass for a hit.
  char name[TREE_NAME_BYTES] = "target.PIX";
  tree_search_found = false;
  search_tree(".", name);
  EXPECT_TRUE(tree_search_found);
  EXPECT_STREQ(name, ".\\alpha\\beta\\target.pix");

  std::strcpy(name, "BETA");
  tree_search_found = false;
  search_tree(".", name);
  EXPECT_FALSE(tree_search_found) << "directories are not files";
  EXPECT_STREQ(name, "BETA");

  EXPECT_EQ(open_from_tree("ALPHA\\BETA\\NOPE.PIX").file, nullptr);
  EXPECT_EQ(open_data_file("GAMMA\\TARGET.PIX").file, nullptr) << "a directory part that is not on disk";
}

TEST_F(LookupTest, TreeSearchEndsOnLinkLoopsAndSkipsHidden) {
  make_dir("a");
  make_dir("a/b");
  // Seen from a/b, ".." is a itself, and the next two links lead to a as well, one relative and
  // one absolute. Followed without a limit they would give a/b/up/b/up and so on.
  ASSERT_EQ(symlink("..", (root + "/a/b/up").c_str()), 0);
  ASSERT_EQ(symlink(".", (root + "/a/self").c_str()), 0);
  ASSERT_EQ(symlink((root + "/a").c_str(), (root + "/a/b/abs").c_str()), 0);
  make_dir(".hidden");
  write_host(".hidden/secret.pix", "hidden");
  make_dir("z");
  write_host("z/last.pix", "last");
  EXPECT_EQ(member(open_data_file("MISSING.PIX")), "<none>");
  EXPECT_EQ(member(open_data_file("SECRET.PIX")), "<none>") << "hidden directories are not searched";
  EXPECT_EQ(member(open_data_file("LAST.PIX")), "last") << "found past the loops";
}

// A chain of 40 directories, each named d. The file two down is found and the one 40 down is not,
// so the limit lies somewhere between; the test does not fix its exact value.
TEST_F(LookupTest, TreeSearchDepthIsBounded) {
  std::string path;
  for (int i = 0; i < 40; ++i) {
    path += (i ? "/" : "") + std::string("d");
    make_dir(path);
  }
  write_host(path + "/bottom.pix", "x");
  write_host("d/d/near.pix", "near");
  EXPECT_EQ(member(open_data_file("NEAR.PIX")), "near");
  EXPECT_EQ(open_data_file("BOTTOM.PIX").file, nullptr);
}

// ONLY.ONE is asked before DATA.ONE, so the lookup meets the archive that begins "PO" first and
// must carry on to the next. AUDIO.ONE is one byte long, too short for a signature.
TEST_F(LookupTest, BadSignatureSkipped) {
  std::string good = archive({{"X.PIX", "data"}});
  std::string bad = archive({{"X.PIX", "only"}});
  bad[0] = 'P';
  write_host("ONLY.ONE", bad);
  write_host("DATA.ONE", good);
  write_host("AUDIO.ONE", "O");
  EXPECT_EQ(member(open_archive_member("ONLY.ONE", "X.PIX")), "<none>");
  EXPECT_EQ(member(open_archive_member("AUDIO.ONE", "X.PIX")), "<none>");
  EXPECT_EQ(member(open_data_file("X.PIX")), "data");
}

// An entry whose offset or length does not fit the file is passed over and the next X.PIX answers;
// a name that is empty or lacks its terminator ends the scan, although a good X.PIX follows. In
// the data, two gives GOOD and two + 4 gives BAD!, so a length of 5 from there ends one byte past
// the file.
TEST_F(LookupTest, DamagedEntries) {
  const int32_t two = ARCHIVE_HEADER_BYTES + 2 * ARCHIVE_ENTRY_BYTES;  // data after two entries
  const std::string data = "GOODBAD!";
  std::string unterminated = raw_archive(2, {{"X.PIX", two, 4}, {"X.PIX", two, 4}}, data);
  std::memset(unterminated.data() + ARCHIVE_HEADER_BYTES, archive_name_byte('X'), ARCHIVE_NAME_BYTES);
  // The huge offset and length would add up to -2 in 32 bits, which must not count as inside the
  // file. The empty member starts exactly at the end, 8 data bytes after one entry, and is still a
  // hit. With a count of 1000 and one entry stored, a match is returned before the short read; its
  // window at 0 covers the signature.
  struct Case {
    const char* what;
    std::string bytes;
    std::string found;
  } cases[] = {
      {"intact", raw_archive(2, {{"Y.PIX", two + 4, 4}, {"X.PIX", two, 4}}, data), "GOOD"},
      {"offset past the end, next entry used", raw_archive(2, {{"X.PIX", two + 100, 4}, {"X.PIX", two, 4}}, data), "GOOD"},
      {"negative offset", raw_archive(2, {{"X.PIX", -10, 4}, {"X.PIX", two + 4, 4}}, data), "BAD!"},
      {"negative length", raw_archive(2, {{"X.PIX", two, -1}, {"X.PIX", two, 4}}, data), "GOOD"},
      {"window runs past the end", raw_archive(2, {{"X.PIX", two + 4, 5}, {"X.PIX", two, 4}}, data), "GOOD"},
      {"huge offset and length", raw_archive(1, {{"X.PIX", 0x7FFFFFFF, 0x7FFFFFFF}}, data), "<none>"},
      {"empty member at the end", raw_archive(1, {{"X.PIX", two - ARCHIVE_ENTRY_BYTES + 8, 0}}, data), ""},
      {"no terminator ends the scan", unterminated, "<none>"},
      {"empty name ends the scan", raw_archive(2, {{"", two, 4}, {"X.PIX", two, 4}}, data), "<none>"},
      {"entry count zero", raw_archive(0, {{"X.PIX", two, 4}}, data), "<none>"},
      {"entry count negative", raw_archive(-5, {{"X.PIX", two, 4}}, data), "<none>"},
      {"count beyond the entries: short read", raw_archive(1000, {{"Y.PIX", two, 4}}, ""), "<none>"},
      {"count beyond the entries, match first", raw_archive(1000, {{"X.PIX", 0, 2}}, ""), "OO"},
      {"header only", std::string("OO\1\0\0\0", 6), "<none>"},
  };
  for (const Case& c : cases) {
    write_host("DATA.ONE", c.bytes);
    const DataFile found = open_archive_member("DATA.ONE", "x.pix");
    if (c.found == "<none>") {
      EXPECT_EQ(found.member_offset, 0) << c.what;
      EXPECT_EQ(found.member_length, 0) << c.what;
    }
    EXPECT_EQ(member(found), c.found) << c.what;
  }
}

// write_host goes straight to the host, so the lookup hears nothing of the new file; opening one
// for writing through dos_open is what drops the noted misses.
TEST_F(LookupTest, TreeSearchMissesAreNotSearchedAgainUntilAFileChanges) {
  make_dir("later");
  EXPECT_EQ(open_data_file("LATE.PIX").file, nullptr);
  // Appears behind the program's back: the miss stands for this run.
  write_host("later/late.pix", "late");
  EXPECT_EQ(open_data_file("LATE.PIX").file, nullptr);
  EXPECT_EQ(open_data_file("late.pix").file, nullptr) << "names are noted in any case";
  // The program writes a file: every miss is searched again.
  DosFile* written = dos_open("WRITTEN.PIX", "wb");
  ASSERT_NE(written, nullptr);
  dos_close(written);
  EXPECT_EQ(member(open_data_file("LATE.PIX")), "late");

  EXPECT_EQ(open_data_file("OTHER.PIX").file, nullptr);
  write_host("later/other.pix", "other");
  ASSERT_TRUE(dos_chdir("LATER"));
  EXPECT_EQ(member(open_data_file("OTHER.PIX")), "other") << "another current directory searches again";
}

// With four digits name order is number order, and datadir sorts behind them all: d0100 is the
// 101st directory met, d2099 the 2100th. The budget lies somewhere between.
TEST_F(LookupTest, TreeSearchGivesUpAfterItsBudgetOfDirectories) {
  // 2100 directories in one: the search meets them in name order.
  for (int i = 0; i < 2100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "d%04d", i);
    make_dir(name);
  }
  write_host("d0100/early.pix", "early");
  write_host("d2099/late.pix", "late");
  // An hour old, the folder's listing is kept between lookups.
  const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  // This has to follow the last mkdir in root, since a new entry sets the directory's modification
  // time back to now.
  ASSERT_EQ(utimensat(AT_FDCWD, root.c_str(), old, 0), 0);
  EXPECT_EQ(member(open_data_file("EARLY.PIX")), "early");
  EXPECT_EQ(open_data_file("LATE.PIX").file, nullptr) << "past the budget";
}
