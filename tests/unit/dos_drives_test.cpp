// The machine's drives on the host: drive C: confined to a folder with the
// data directory as the read-only drive Z:, the pseudo file systems as
// system directories, and folder listings that follow changes on the host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_path.h"
#include "machine/pc/pc.h"
#include "temp_dir.h"

namespace {

// Each test gets a temporary folder on the host. The drive layout comes from environment variables
// and process-wide machine state, so a variable has to be set before the machine_reset() that is
// to pick it up.
class DosDrivesTest : public ::testing::Test {
 protected:
  std::string root;
  char saved_cwd[4096] = "";

  void SetUp() override {
    root = make_temp_dir("pixorra-drives-");
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(dos_getcwd(saved_cwd, sizeof saved_cwd));
  }
  // The order matters: the variable goes first so that the reset brings back the unconfined C:,
  // and saved_cwd, a DOS path taken on that drive, can then be entered again. The folder is
  // deleted last, when the machine has left it.
  void TearDown() override {
    unsetenv("PIXORRA_DRIVE_C");
    machine_reset();
    dos_chdir(saved_cwd);
    std::string command = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void write_host(const std::string& path, const std::string& text) {
    std::ofstream(root + "/" + path, std::ios::binary) << text;
  }
  void make_dir(const std::string& path) { ASSERT_EQ(mkdir((root + "/" + path).c_str(), 0755), 0); }
  // Sets the folder's time stamp an hour back, as a folder left alone.
  void settle(const std::string& path) {
    // The two entries are the access and the modification time. The path is absolute, so AT_FDCWD
    // has no influence.
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root + "/" + path).c_str(), old, 0), 0);
  }
  // C: becomes the folder; the machine starts over in its current directory.
  void confine(const std::string& folder) {
    setenv("PIXORRA_DRIVE_C", folder.c_str(), 1);
    machine_reset();
  }
};

std::vector<std::string> find_names(const char* pattern, uint8_t mask) {
  std::vector<std::string> found;
  DosFindData data;
  for (int r = dos_find_first(pattern, mask, &data); r == 0; r = dos_find_next(&data)) found.push_back(data.name);
  return found;
}

// A single read of up to 64 bytes is enough for the short contents used here; the string is then
// cut to the number of bytes read.
std::string read_dos(const char* path) {
  DosFile* f = dos_open(path, "rb");
  if (f == nullptr) return "<none>";
  std::string text(64, '\0');
  text.resize(dos_read(text.data(), 1, text.size(), f));
  dos_close(f);
  return text;
}

std::string dos_form(const std::string& host) {
  char buffer[4096];
  return host_to_dos_path(host.c_str(), buffer, sizeof buffer) ? buffer : "<none>";
}

}  // namespace

TEST_F(DosDrivesTest, DriveCConfinedToAFolder) {
  make_dir("box");
  make_dir("box/Sub");
  write_host("box/Sub/in.pcx", "in");
  write_host("outside.pcx", "out");
  // The link target is relative to the folder holding the link, so it means root/box. Confining to
  // the link instead of the folder checks that both spellings are recognised as C:.
  ASSERT_EQ(symlink("box", (root + "/boxlink").c_str()), 0);
  confine(root + "/boxlink");

  char cwd[256];
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_STREQ(cwd, "C:\\") << "the host's working directory lies outside: the machine starts in the root";
  EXPECT_EQ(find_names("C:\\*.*", 0x10), std::vector<std::string>{"SUB"});
  // The first .. leads from SUB to the root and the other two stay there, so the search sees the
  // same single folder as before.
  EXPECT_EQ(find_names("C:\\SUB\\..\\..\\..\\*.*", 0x10), std::vector<std::string>{"SUB"}) << ".. stops at the root";
  EXPECT_EQ(read_dos("C:\\SUB\\IN.PCX"), "in");
  EXPECT_EQ(read_dos("C:\\..\\OUTSIDE.PCX"), "<none>");
  EXPECT_TRUE(dos_chdir("SUB"));
  EXPECT_TRUE(dos_chdir("..\\.."));
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_STREQ(cwd, "C:\\");

  EXPECT_EQ(dos_form(root + "/box/Sub/in.pcx"), "C:\\SUB\\IN.PCX");
  EXPECT_EQ(dos_form(root + "/boxlink/Sub/in.pcx"), "C:\\SUB\\IN.PCX") << "through the link to the folder";
  EXPECT_EQ(dos_form(root + "/box"), "C:\\");
  EXPECT_EQ(dos_form(root + "/outside.pcx"), "<none>");
  // The text begins with the confined folder, but the .. leads out of it, so comparing prefixes
  // without resolving the path would give a wrong answer.
  EXPECT_EQ(dos_form(root + "/box/../outside.pcx"), "<none>");

  // Started inside the folder, the machine starts in the same place.
  char host_cwd[4096];
  ASSERT_NE(getcwd(host_cwd, sizeof host_cwd), nullptr);
  ASSERT_EQ(chdir((root + "/box/Sub").c_str()), 0);
  machine_reset();
  // The result is kept and asserted after the host's working directory is restored; a failing
  // ASSERT at this point would leave the test at once, with the process still inside the temporary
  // folder.
  const bool got = dos_getcwd(cwd, sizeof cwd);
  ASSERT_EQ(chdir(host_cwd), 0);
  ASSERT_TRUE(got);
  EXPECT_STREQ(cwd, "C:\\SUB");

  setenv("PIXORRA_DRIVE_C", (root + "/missing").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dos_check_drives());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a folder"), std::string::npos);
}

TEST_F(DosDrivesTest, DataDirectoryOutsideIsTheReadOnlyDriveZ) {
  make_dir("box");
  make_dir("box/data");
  make_dir("data");
  write_host("data/DATA.ONE", "archive");
  write_host("box/picture.pcx", "picture");
  // A setting inherited from the user's environment could otherwise change where Z: points.
  unsetenv("PIXORRA_DRIVE_Z");
  setenv("PIXORRA_DATA", (root + "/data").c_str(), 1);
  confine(root + "/box");

  char data_directory[256];
  ASSERT_TRUE(dos_data_directory(data_directory, sizeof data_directory));
  EXPECT_STREQ(data_directory, "Z:\\");
  EXPECT_EQ(read_dos("Z:\\DATA.ONE"), "archive");
  // Writing is tried by each route: replacing, updating in place, creating, removing and saving.
  // Reading the archive again afterwards shows that no refused attempt had cut or changed it.
  EXPECT_EQ(dos_open("Z:\\DATA.ONE", "wb"), nullptr);
  EXPECT_EQ(dos_open("Z:\\DATA.ONE", "r+b"), nullptr);
  EXPECT_EQ(dos_open("Z:\\NEW.TXT", "wb"), nullptr);
  EXPECT_NE(dos_remove("Z:\\DATA.ONE"), 0);
  SaveError error = SaveError::none;
  EXPECT_EQ(dos_save_begin("Z:\\DATA.ONE", SaveLinks::follow, &error), nullptr);
  EXPECT_EQ(error, SaveError::disk_read_only);
  EXPECT_EQ(dos_save_begin("Z:\\PICTURE.PCX", SaveLinks::follow, &error), nullptr);
  EXPECT_EQ(error, SaveError::disk_read_only);
  EXPECT_EQ(read_dos("Z:\\DATA.ONE"), "archive");
  EXPECT_EQ(read_dos("C:\\PICTURE.PCX"), "picture");

  // No reset follows: the data directory is expected to be worked out from the variable at the
  // time of the call.
  setenv("PIXORRA_DATA", (root + "/box/data").c_str(), 1);
  ASSERT_TRUE(dos_data_directory(data_directory, sizeof data_directory));
  EXPECT_STREQ(data_directory, "C:\\DATA") << "inside the folder it is on C:";

  unsetenv("PIXORRA_DRIVE_C");
  machine_reset();
  EXPECT_EQ(read_dos("Z:\\DATA.ONE"), "<none>") << "without the confinement Z: is not mapped";
}

// Uses no fixture, since it needs the host's real root as C:. The mask 0x10 asks for directories,
// 0x14 for system entries (0x04) as well.
TEST(DosPseudoFileSystems, AreSystemDirectories) {
  struct stat info;
  if (stat("/proc/self", &info) != 0) GTEST_SKIP() << "no /proc here";
  const std::vector<std::string> plain = find_names("C:\\*.*", 0x10);
  for (const char* name : {"PROC", "SYS", "DEV"}) {
    EXPECT_EQ(std::count(plain.begin(), plain.end(), name), 0) << name << " is left out of a directory search";
  }
  DosFindData data;
  // Without this flag the test would pass if the search found nothing and the loop body never ran.
  bool seen = false;
  for (int r = dos_find_first("C:\\PROC", 0x14, &data); r == 0; r = dos_find_next(&data)) {
    seen = true;
    EXPECT_EQ(data.attributes, 0x14);
  }
  EXPECT_TRUE(seen) << "a search asking for system entries finds it";
}

TEST_F(DosDrivesTest, FolderListingsFollowTheHost) {
  make_dir("pics");
  write_host("pics/a.pcx", "a");
  write_host("pics/Twin.pcx", "upper");
  write_host("pics/twin.pcx", "lower");
  // With an old time stamp, the folder looks long unchanged when it is first listed, so the file
  // added below gives it a clearly different one.
  settle("pics");
  std::string dos_pics = dos_form(root + "/pics");
  EXPECT_EQ(read_dos((dos_pics + "\\A.PCX").c_str()), "a");
  // 'T' (0x54) sorts before 't' (0x74), so the contents of Twin.pcx are read.
  EXPECT_EQ(read_dos((dos_pics + "\\twin.pcx").c_str()), "upper") << "the first of the case twins in byte order";
  // Names added, renamed and removed by another program.
  write_host("pics/b.pcx", "b");
  EXPECT_EQ(read_dos((dos_pics + "\\B.PCX").c_str()), "b");
  ASSERT_EQ(rename((root + "/pics/b.pcx").c_str(), (root + "/pics/c.pcx").c_str()), 0);
  // Sets the modification time back behind the one left by adding b.pcx. Watching for a later
  // modification time alone would miss the rename and still find B.PCX.
  settle("pics");
  EXPECT_EQ(read_dos((dos_pics + "\\B.PCX").c_str()), "<none>");
  EXPECT_EQ(read_dos((dos_pics + "\\C.PCX").c_str()), "b");
}
