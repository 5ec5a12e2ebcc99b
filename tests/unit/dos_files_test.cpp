// The machine's DOS file services on a host tree of the test's own: path
// mapping, case-insensitive reuse, new names in lower case (or as the user
// typed them), drives, and the
// directory search with its wildcards and attribute masks.
#include "machine/dos/dos_files.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "temp_dir.h"

namespace {

// A fresh host directory, the machine's current directory while a test runs.
class DosFilesTest : public HostDirTest {
 protected:
  DosFilesTest() : HostDirTest("pixorra-dos-") {}
  // lstat looks at the name itself and not at what a link leads to, so a dangling link counts as
  // existing. The host name is taken exactly as given, which lets the tests tell newfile.pix from
  // NEWFILE.PIX on a case-sensitive host.
  bool host_exists(const std::string& path) {
    struct stat info;
    return lstat((root + "/" + path).c_str(), &info) == 0;
  }
};

// Reads in pieces of up to 64 bytes until dos_read returns 0. The item size is 1, so the returned
// count is a number of bytes, and appending by count keeps zero bytes in the text. The file stays
// open; closing it is left to the caller.
std::string read_all(DosFile* file) {
  std::string text;
  char buffer[64];
  size_t n;
  while ((n = dos_read(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

// One match copied out of DosFindData, because the search uses the same record again for the next
// match.
struct Found {
  std::string name;
  uint8_t attributes;
};

// Runs a search to its end. First and next both return 0 for a match, so one loop serves both, and
// a pattern without a match gives an empty list.
std::vector<Found> find_all(const char* pattern, uint8_t mask) {
  std::vector<Found> found;
  DosFindData data;
  for (int r = dos_find_first(pattern, mask, &data); r == 0; r = dos_find_next(&data)) {
    found.push_back({data.name, data.attributes});
  }
  // A search that ran out must have cleared its handle by itself, without dos_find_close. This is
  // checked for patterns that match nothing as well.
  EXPECT_EQ(data.search, nullptr);
  return found;
}

// Keeps the order of the search, so comparing with a list of names checks the order of the matches
// too.
std::vector<std::string> names(const std::vector<Found>& found) {
  std::vector<std::string> out;
  for (const Found& f : found) out.push_back(f.name);
  return out;
}

}  // namespace

TEST(HostToDosPath, DirectoryPartBecomesAbsoluteBareNameStaysBare) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  char expected_relative[4200];
  // The current directory is not known beforehand, so the expected value for pics/a.pcx is made
  // from the absolute spelling of the same file. The 4200 bytes hold the longest cwd plus the 11
  // characters added here.
  host_to_dos_path((std::string(cwd) + "/pics/a.pcx").c_str(), expected_relative, sizeof expected_relative);
  // The cases also cover the clean-up of a path: in /home//ann/./x/../b.bmp the double slash and
  // the dot vanish and x/.. cancels out, and /../.. stops at the root.
  struct Case {
    const char* host;
    std::string dos;
  } cases[] = {
      {"/home/ann/pics/a.pcx", "C:\\HOME\\ANN\\PICS\\A.PCX"},
      {"a.pcx", "A.PCX"},
      {"/", "C:\\"},
      {"/home//ann/./x/../b.bmp", "C:\\HOME\\ANN\\B.BMP"},
      {"/../..", "C:\\"},
      {"pics/a.pcx", expected_relative},
  };
  for (const Case& c : cases) {
    char buffer[4200];
    host_to_dos_path(c.host, buffer, sizeof buffer);
    EXPECT_EQ(buffer, c.dos) << c.host;
  }
  // The buffer starts as junk so that an empty string can only come from the call. The full
  // result, C:\HOME\ANN\PICS\A.PCX, needs 22 characters and a terminator.
  char small[8] = "junk";
  host_to_dos_path("/home/ann/pics/a.pcx", small, sizeof small);
  EXPECT_STREQ(small, "") << "a path that does not fit gives nothing, not a truncated path";
}

TEST_F(DosFilesTest, CurrentDirectoryIsTheMachinesOwn) {
  char host_before[4096], host_after[4096], cwd[4096];
  // Kept for the comparison at the end: all the changes between concern only the directory that
  // the DOS services remember.
  ASSERT_NE(getcwd(host_before, sizeof host_before), nullptr);
  make_dir("Sub");
  make_dir("Sub/Inner");
  write_host("file.txt", "x");
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_EQ(cwd, dos_root);

  // Matches the host directories Sub/Inner whatever the case, while dos_getcwd reports the path in
  // upper case.
  EXPECT_TRUE(dos_chdir("sub\\INNER"));
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_EQ(cwd, dos_root + "\\SUB\\INNER");
  // Starting in SUB\INNER this goes up to SUB, stays there for the dot, goes up to the test's root
  // and then down into SUB again.
  EXPECT_TRUE(dos_chdir("..\\.\\..\\SUB"));
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_EQ(cwd, dos_root + "\\SUB");
  // Back to the test's root, where file.txt lies. Otherwise the next check would fail to find the
  // file instead of refusing it as a directory.
  EXPECT_TRUE(dos_chdir(".."));

  EXPECT_FALSE(dos_chdir("FILE.TXT")) << "a file is no directory";
  EXPECT_FALSE(dos_chdir("MISSING"));
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_EQ(cwd, dos_root) << "a failed change leaves the directory";

  char tiny[4];
  EXPECT_FALSE(dos_getcwd(tiny, sizeof tiny));
  EXPECT_TRUE(dos_chdir("C:\\"));
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_STREQ(cwd, "C:\\");
  // Going up from a root counts as a success and stays where it is.
  EXPECT_TRUE(dos_chdir(".."));
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_STREQ(cwd, "C:\\") << "no parent above a root";

  ASSERT_NE(getcwd(host_after, sizeof host_after), nullptr);
  EXPECT_STREQ(host_before, host_after) << "the host process never changes directory";
}

TEST_F(DosFilesTest, ExistingFilesReusedNewFilesLowerCase) {
  make_dir("Pics");
  write_host("Pics/MixedCase.Pcx", "old");

  // Either slash, any case, a dot and a step out and back in must all lead to the one host file
  // Pics/MixedCase.Pcx.
  for (const char* path : {"PICS\\MIXEDCASE.PCX", "pics/mixedcase.pcx", "Pics\\./MixedCase.PCX",
                           "PICS\\..\\PICS\\MIXEDCASE.PCX"}) {
    DosFile* f = dos_open(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(read_all(f), "old") << path;
    EXPECT_EQ(dos_close(f), 0);
  }
  DosFile* absolute = dos_open((dos_root + "\\PICS\\MIXEDCASE.PCX").c_str(), "rb");
  ASSERT_NE(absolute, nullptr);
  dos_close(absolute);

  // Opening for writing has to find the existing file just as reading does. If it made a new
  // lower-case name instead, the old file would keep its text and two files would stand side by
  // side.
  DosFile* w = dos_open("PICS\\MIXEDCASE.PCX", "wb");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(dos_write("new", 1, 3, w), 3u);
  dos_close(w);
  EXPECT_EQ(read_host("Pics/MixedCase.Pcx"), "new") << "written under its host name";
  EXPECT_FALSE(host_exists("Pics/mixedcase.pcx"));

  // Only the last part is new here: the directory is matched to the existing Pics, and the file
  // name is put in lower case.
  w = dos_open("PICS\\NEWFILE.PIX", "wb");
  ASSERT_NE(w, nullptr);
  dos_close(w);
  EXPECT_TRUE(host_exists("Pics/newfile.pix"));

  EXPECT_EQ(dos_open("NOSUCHDIR\\NEW.PIX", "wb"), nullptr) << "directories along the path must exist";
  EXPECT_EQ(dos_open("MISSING.PIX", "rb"), nullptr);
  EXPECT_EQ(dos_open("PICS", "rb"), nullptr) << "a directory never opens as a file";
  // A file in the middle of a path cannot serve as a directory.
  EXPECT_EQ(dos_open("PICS\\MIXEDCASE.PCX\\X", "rb"), nullptr);
  // The names come to 5004 characters here and 3000 + 1 + 3000 = 6001 in the next line, both
  // beyond the 4096 bytes Linux allows for a path. The open must return null for writing and for
  // reading.
  EXPECT_EQ(dos_open((std::string(5000, 'A') + ".PIX").c_str(), "wb"), nullptr);
  EXPECT_EQ(dos_open((std::string(3000, 'A') + "\\" + std::string(3000, 'B')).c_str(), "rb"), nullptr);
}

// A name the user typed is created as typed, by an open or a replace, in
// the directory it was typed for; an existing file keeps its own name, and
// names nobody typed are still made in lower case.
TEST_F(DosFilesTest, TypedNamesAreCreatedAsTyped) {
  make_dir("Pics");
  write_host("Pics/Old Photo.png", "old");
  ASSERT_TRUE(dos_name_as_typed("PICS\\My Holiday 2024.png"));
  // Typed in another case than the file that is already there. The name is accepted, yet the open
  // below must still write to Old Photo.png.
  ASSERT_TRUE(dos_name_as_typed((dos_root + "\\Pics\\OLD PHOTO.PNG").c_str()));
  ASSERT_TRUE(dos_name_as_typed("Report.TXT"));
  // All four names are noted before the first one is used, so they have to be remembered side by
  // side, each with its directory.
  ASSERT_TRUE(dos_name_as_typed("PICS\\Replaced.Pix"));
  EXPECT_FALSE(dos_name_as_typed("NOSUCHDIR\\A.PIX")) << "the directory must exist";
  // The path ends at the separator, so there is no file name to remember.
  EXPECT_FALSE(dos_name_as_typed("PICS\\"));
  struct Case {
    const char* dos;   // as the program passes it, upper case
    const char* host;  // the file it writes
    bool replace;      // by a save (dos_save_begin), else by dos_open
  } cases[] = {
      {"PICS\\MY HOLIDAY 2024.PNG", "Pics/My Holiday 2024.png", false},
      {"PICS\\OLD PHOTO.PNG", "Pics/Old Photo.png", false},  // there already: its own name
      {"REPORT.TXT", "Report.TXT", false},
      {"PICS\\REPORT.TXT", "Pics/report.txt", false},  // typed for another directory
      {"UNTYPED.PIX", "untyped.pix", false},
      {"PICS\\REPLACED.PIX", "Pics/Replaced.Pix", true},
  };
  for (const Case& c : cases) {
    if (c.replace) {
      SaveError error = SaveError::none;
      // Nothing is written into the save: an empty file is enough, since only the name it gets is
      // checked.
      DosSave* save = dos_save_begin(c.dos, SaveLinks::follow, &error);
      ASSERT_NE(save, nullptr) << c.dos;
      EXPECT_EQ(dos_save_finish(save, true), SaveError::none) << c.dos;
    } else {
      DosFile* f = dos_open(c.dos, "wb");
      ASSERT_NE(f, nullptr) << c.dos;
      dos_close(f);
    }
    // The check is exact in its case, so a file made as my holiday 2024.png would fail it.
    EXPECT_TRUE(host_exists(c.host)) << c.dos << " should write " << c.host;
  }
  EXPECT_FALSE(host_exists("Pics/old photo.png"));
}

TEST_F(DosFilesTest, SeekTellAppendRenameRemove) {
  DosFile* f = dos_open("DATA.BIN", "wb");
  ASSERT_NE(f, nullptr);
  dos_write("0123456789", 1, 10, f);
  dos_close(f);
  // The file was created through DATA.BIN and is data.bin on the host; any spelling opens it
  // again. Appending makes it 12 bytes long, 0123456789AB.
  f = dos_open("data.bin", "ab");
  dos_write("AB", 1, 2, f);
  dos_close(f);
  f = dos_open("DATA.BIN", "r+b");
  ASSERT_NE(f, nullptr);
  char c = 0;
  // Origin 2 counts from the end: 12 - 3 = 9, where the digit 9 stands. Reading it moves the
  // position to 10.
  EXPECT_EQ(dos_seek(f, -3, 2), 0);
  EXPECT_EQ(dos_tell(f), 9);
  EXPECT_EQ(dos_read(&c, 1, 1, f), 1u);
  EXPECT_EQ(c, '9');
  // Origin 1 counts from the current position: 10 - 5 = 5.
  EXPECT_EQ(dos_seek(f, -5, 1), 0);
  EXPECT_EQ(dos_tell(f), 5);
  // Origin 0 counts from the start, so the x written next replaces the digit 2 and the length
  // stays the same.
  EXPECT_EQ(dos_seek(f, 2, 0), 0);
  dos_write("x", 1, 1, f);
  // 7 is none of the three origins, so the seek must report failure.
  EXPECT_NE(dos_seek(f, 0, 7), 0);
  dos_close(f);
  EXPECT_EQ(read_host("data.bin"), "01x3456789AB");

  write_host("txt.$$$", "keep");
  EXPECT_EQ(dos_remove("Txt.$$$"), 0);
  EXPECT_FALSE(host_exists("txt.$$$"));
  // The first call already removed the file, and removing a missing one is an error.
  EXPECT_NE(dos_remove("TXT.$$$"), 0);
}

TEST_F(DosFilesTest, MappedAndUnmappedDrives) {
  make_dir("usb");
  write_host("usb/Photo.Bmp", "bmp");
  // The variable's last letter names the drive and its value the host directory that becomes the
  // drive's root; a slash at the end does no harm.
  setenv("PIXORRA_DRIVE_Q", (root + "/usb/").c_str(), 1);
  // Unset explicitly, so that a value from the tester's own environment cannot map R.
  unsetenv("PIXORRA_DRIVE_R");
  DosFile* f = dos_open("q:\\PHOTO.BMP", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "bmp");
  dos_close(f);
  EXPECT_EQ(names(find_all("Q:\\*.*", 0x10)), std::vector<std::string>{"PHOTO.BMP"}) << "a root has no . and ..";
  // Going up from the drive's root stays there. Leaving it would list the test's directory, with
  // USB in it, instead of the photo.
  EXPECT_EQ(names(find_all("Q:\\..\\*.*", 0x10)), std::vector<std::string>{"PHOTO.BMP"});

  EXPECT_EQ(dos_open("R:\\PHOTO.BMP", "rb"), nullptr);
  // The mask 0x16 asks for directories, hidden and system files together, and still nothing is
  // found.
  EXPECT_TRUE(find_all("R:\\*.*", 0x16).empty()) << "an unmapped drive reads as empty";
  EXPECT_FALSE(dos_chdir("R:\\"));
  EXPECT_TRUE(dos_chdir("Q:\\"));
  char cwd[64];
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_STREQ(cwd, "Q:\\");
  f = dos_open("photo.bmp", "rb");
  EXPECT_NE(f, nullptr) << "relative to the current directory on the mapped drive";
  dos_close(f);
  // The environment belongs to the whole process, so a variable left set would map Q for later
  // tests in the same run.
  unsetenv("PIXORRA_DRIVE_Q");
}

TEST_F(DosFilesTest, FindWildcardsAndAttributeMasks) {
  // The names are chosen for their short forms. long_name.jpeg loses its underscore and is cut to
  // LONGNA~1.JPE. two.dots.txt loses its inner dot and becomes TWODOT~1.TXT, though TWODOTS would
  // fit in eight letters. .hidden and .hiddendir share their first six letters and so become
  // HIDDEN~1 and HIDDEN~2.
  for (const char* file : {"a.pix", "B.Pcx", "noext", "long_name.jpeg", "two.dots.txt", ".hidden", "ab.pix"}) {
    write_host(file, "123");
  }
  make_dir("SubDir");
  make_dir("dir.ext");
  make_dir(".hiddendir");
  // A link to a directory is listed as a directory; the dangling one on the next line appears in
  // none of the expected lists.
  ASSERT_EQ(symlink("SubDir", (root + "/linkdir").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (root + "/dangling").c_str()), 0);
  using V = std::vector<std::string>;
  struct Case {
    const char* pattern;
    // The bits add to the ordinary files and do not replace them: 0x10 adds directories and 0x02
    // hidden files. .hiddendir is both, so it takes 0x12 to list it.
    uint8_t mask;
    // In the order of the search: the dot entries first, then the short names sorted.
    V expected;
  } cases[] = {
      {"*.*", 0, {"A.PIX", "AB.PIX", "B.PCX", "LONGNA~1.JPE", "NOEXT", "TWODOT~1.TXT"}},
      {"*.*", 0x10, {".", "..", "A.PIX", "AB.PIX", "B.PCX", "DIR.EXT", "LINKDIR", "LONGNA~1.JPE", "NOEXT", "SUBDIR",
                     "TWODOT~1.TXT"}},
      {"*", 0x11, {".", "..", "LINKDIR", "NOEXT", "SUBDIR"}},
      {"*", 0, {"NOEXT"}},
      {"*.P*", 0, {"A.PIX", "AB.PIX", "B.PCX"}},
      {"?.PIX", 0, {"A.PIX"}},
      {"??.PIX", 0, {"A.PIX", "AB.PIX"}},
      {"A*X.PIX", 0, {"A.PIX", "AB.PIX"}},
      {"*.JPEG", 0, {"LONGNA~1.JPE"}},
      {"*.JPG", 0, {}},
      {"*.TXT", 0, {"TWODOT~1.TXT"}},
      {"two.dots.*", 0, {}},
      {"LONG*.*", 0, {"LONGNA~1.JPE"}},
      {"LONG*", 0, {}},
      {"longna~1.jpe", 0, {"LONGNA~1.JPE"}},
      {"b.pcx", 0, {"B.PCX"}},
      {"*.*", 0x02, {"A.PIX", "AB.PIX", "B.PCX", "HIDDEN~1", "LONGNA~1.JPE", "NOEXT", "TWODOT~1.TXT"}},
      {"*.*", 0x12, {".", "..", "A.PIX", "AB.PIX", "B.PCX", "DIR.EXT", "HIDDEN~1", "HIDDEN~2", "LINKDIR",
                     "LONGNA~1.JPE", "NOEXT", "SUBDIR", "TWODOT~1.TXT"}},
      {"SUBDIR\\*.*", 0x10, {".", ".."}},
      {"LINKDIR/*.*", 0x10, {".", ".."}},
      {"MISSING\\*.*", 0x10, {}},
      {"NOEXT\\*.*", 0x10, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names(find_all(c.pattern, c.mask)), c.expected) << c.pattern << " mask " << int(c.mask);
  }
  std::vector<Found> all = find_all((dos_root + "\\*.*").c_str(), 0x12);
  for (const Found& f : all) {
    // Directories carry 0x10 alone and files the archive bit 0x20. LINKDIR counts by what it leads
    // to.
    uint8_t want = f.name == "." || f.name == ".." || f.name == "SUBDIR" || f.name == "DIR.EXT" ||
                           f.name == "LINKDIR" || f.name == "HIDDEN~2"
                       ? 0x10
                       : 0x20;
    // HIDDEN~1 comes to 0x20 + 0x02 = 0x22 and HIDDEN~2 to 0x10 + 0x02 = 0x12.
    if (f.name.rfind("HIDDEN~", 0) == 0) want |= 0x02;  // .hidden and .hiddendir
    EXPECT_EQ(f.attributes, want) << f.name;
  }
  DosFindData data;
  ASSERT_EQ(dos_find_first("A.PIX", 0, &data), 0);
  EXPECT_EQ(data.size, 3u);
  EXPECT_NE(dos_find_next(&data), 0);
  // Several files match, so the close comes in the middle of a running search and not after its
  // end.
  ASSERT_EQ(dos_find_first("*.*", 0, &data), 0);
  dos_find_close(&data);
  EXPECT_EQ(data.search, nullptr);
  EXPECT_NE(dos_find_next(&data), 0) << "a closed search stays ended";
}

TEST(DosDataDirectory, FromTheEnvironment) {
  // The slash at the end must not show up in the DOS path.
  setenv("PIXORRA_DATA", "/opt/pixorra/data/", 1);
  char buffer[256];
  ASSERT_TRUE(dos_data_directory(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "C:\\OPT\\PIXORRA\\DATA");
  // The path has 19 characters, so 8 bytes cannot hold it and the call must say so.
  EXPECT_FALSE(dos_data_directory(buffer, 8));
  unsetenv("PIXORRA_DATA");
  ASSERT_TRUE(dos_data_directory(buffer, sizeof buffer));
  // Without the variable the exact place is left open; it only has to be an absolute path on drive
  // C.
  EXPECT_EQ(std::string(buffer).substr(0, 3), "C:\\");
}
