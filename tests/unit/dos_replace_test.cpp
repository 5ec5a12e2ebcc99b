// Replacing a file by a finished one (dos_replace, and replace_file and
// may_replace over it): permission bits kept, links followed and kept,
// read-only files and what is no ordinary file refused with nothing changed,
// a link onto another file system replaced by a copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "files/picture/replace_file.h"
#include "machine/dos/dos_files.h"
#include "temp_dir.h"

namespace {

class DosReplaceTest : public HostDirTest {
 protected:
  DosReplaceTest() : HostDirTest("pixorra-replace-") {}
  // Hides the base class's write_host to add the permission bits. They are set with chmod
  // afterwards because bits given when a file is created are reduced by the umask.
  void write_host(const std::string& path, const std::string& text, mode_t mode = 0644) {
    HostDirTest::write_host(path, text);
    ASSERT_EQ(chmod(host_path(path).c_str(), mode), 0);
  }
  // Follows links, so for a link it gives the bits of the file behind it; 0 stands for a missing
  // file. The path is always put under root.
  mode_t mode_of(const std::string& path) {
    struct stat info;
    return stat((root + "/" + path).c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  bool is_link(const std::string& path) {
    struct stat info;
    return lstat((root + "/" + path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
  // Looks at the name itself, so a dangling link counts as existing.
  bool exists(const std::string& path) {
    struct stat info;
    return lstat((root + "/" + path).c_str(), &info) == 0;
  }
};

}  // namespace

TEST_F(DosReplaceTest, KeepsPermissionsAndFollowsLinks) {
  ASSERT_EQ(mkdir((root + "/store").c_str(), 0755), 0);
  // 0600 here and 0640 below differ from the 0644 that the new files get, so bits taken over from
  // the new file would show.
  write_host("private.pix", "old", 0600);
  write_host("store/real.pix", "old real", 0640);
  ASSERT_EQ(symlink("store/real.pix", (root + "/link.pix").c_str()), 0);
  ASSERT_EQ(symlink("link.pix", (root + "/chain.pix").c_str()), 0);

  write_host("new1", "new private");
  EXPECT_TRUE(replace_file("NEW1", "PRIVATE.PIX"));
  EXPECT_EQ(read_host("private.pix"), "new private");
  EXPECT_EQ(mode_of("private.pix"), 0600u);
  // The new file is used up by the replacement and must not remain under its first name.
  EXPECT_FALSE(exists("new1"));

  write_host("new2", "through the link");
  EXPECT_TRUE(replace_file("NEW2", "LINK.PIX"));
  EXPECT_TRUE(is_link("link.pix")) << "the link stays a link";
  EXPECT_EQ(read_host("store/real.pix"), "through the link");
  EXPECT_EQ(mode_of("store/real.pix"), 0640u);

  // chain.pix leads to link.pix and that to store/real.pix. Only the last of them, the real file,
  // may change.
  write_host("new3", "through two links");
  EXPECT_TRUE(replace_file("NEW3", "CHAIN.PIX"));
  EXPECT_TRUE(is_link("chain.pix") && is_link("link.pix"));
  EXPECT_EQ(read_host("store/real.pix"), "through two links");

  // With nothing there to replace, the new file simply takes the name, in lower case on the host.
  write_host("new4", "a new file", 0644);
  EXPECT_TRUE(replace_file("NEW4", "FRESH.PIX"));
  EXPECT_EQ(read_host("fresh.pix"), "a new file");
  EXPECT_FALSE(exists("new4"));
}

TEST_F(DosReplaceTest, RefusesWhatItMayNotReplace) {
  ASSERT_EQ(mkdir((root + "/folder.pix").c_str(), 0755), 0);
  write_host("locked.pix", "locked", 0444);
  ASSERT_EQ(symlink("locked.pix", (root + "/tolocked.pix").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.pix", (root + "/dangling.pix").c_str()), 0);
  // Each name is tried through both calls. dos_replace only reports the failure, while
  // replace_file also clears away the new file.
  struct Case {
    const char* name;
    bool may;  // what may_replace says
  } cases[] = {
      {"LOCKED.PIX", false},
      {"TOLOCKED.PIX", false},
      {"DANGLING.PIX", true},  // nothing there to protect, but no file to replace either
      {"FOLDER.PIX", true},    // no file: the write fails instead
  };
  for (const Case& c : cases) {
    // may_replace only speaks for files that are protected. A true answer does not promise
    // success, as the dangling link and the folder show.
    EXPECT_EQ(may_replace(c.name), c.may) << c.name;
    // Written afresh in each round, because replace_file removed it at the end of the round
    // before.
    write_host("new", "new");
    EXPECT_NE(dos_replace("NEW", c.name), 0) << c.name;
    EXPECT_TRUE(exists("new")) << c.name << ": a refused replace leaves the new file for the caller";
    EXPECT_FALSE(replace_file("NEW", c.name)) << c.name;
    EXPECT_FALSE(exists("new")) << c.name << ": replace_file removes it";
  }
  EXPECT_EQ(read_host("locked.pix"), "locked");
  EXPECT_EQ(mode_of("locked.pix"), 0444u);
  EXPECT_TRUE(is_link("tolocked.pix") && is_link("dangling.pix"));
  // Writing through the dangling link would have created its target.
  EXPECT_FALSE(exists("nowhere.pix"));
  EXPECT_TRUE(may_replace("NOTHERE.PIX"));
  uint8_t attributes = 0;
  ASSERT_EQ(dos_get_attributes("LOCKED.PIX", &attributes), 0);
  // The read-only bit stems from the missing write permission of 0444, and the archive bit marks a
  // file. A directory, below, has only its own bit.
  EXPECT_EQ(attributes, DOS_ATTR_ARCHIVE | DOS_ATTR_READONLY);
  ASSERT_EQ(dos_get_attributes("FOLDER.PIX", &attributes), 0);
  EXPECT_EQ(attributes, DOS_ATTR_DIRECTORY);
  EXPECT_NE(dos_get_attributes("NOTHERE.PIX", &attributes), 0);
}

TEST_F(DosReplaceTest, ALinkOntoAnotherFileSystemIsReplacedByACopy) {
  struct stat here, shm;
  // The test needs a link whose target lies on another device, because a rename cannot cross file
  // systems. If /dev/shm is missing, not writable or on the same device as root, there is nothing
  // to test.
  if (stat(root.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
      access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no second writable file system";
  }
  std::string elsewhere = make_temp_dir("../dev/shm/pixorra-replace-");
  ASSERT_FALSE(elsewhere.empty());
  write_host(elsewhere + "/far.pix", "far", 0604);
  ASSERT_EQ(symlink((elsewhere + "/far.pix").c_str(), (root + "/far.pix").c_str()), 0);
  write_host("new", "copied over");
  // The new file lies beside the link and its target elsewhere, so the contents have to be carried
  // over while the target keeps its bits 0604.
  EXPECT_TRUE(replace_file("NEW", "FAR.PIX"));
  EXPECT_TRUE(is_link("far.pix"));
  EXPECT_EQ(read_host(elsewhere + "/far.pix"), "copied over");
  struct stat info;
  // mode_of would put root before this path, so the bits are read directly.
  ASSERT_EQ(stat((elsewhere + "/far.pix").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_FALSE(exists("new"));
  // ls -A lists hidden names too, and grep -v succeeds when it finds a line other than far.pix. A
  // nonzero result therefore means that nothing else is in the directory.
  std::string left = "ls -A '" + elsewhere + "' | grep -v '^far.pix$'";
  EXPECT_NE(std::system(left.c_str()), 0) << "no temporary file left beside it";
  // This directory lies outside root, so the test removes it itself.
  std::string command = "rm -rf '" + elsewhere + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
}
