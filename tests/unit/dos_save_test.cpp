// Saving a file whole (dos_save_begin / dos_save_finish): permission bits
// kept, a link under the name saved to followed and kept, TMP.PIX's link
// replaced; files planted under every old temporary's name untouched and
// never followed; what may not be replaced refused with its reason and
// nothing changed; a failed write leaves the old file and no temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "machine/dos/dos_files.h"
#include "temp_dir.h"

namespace {
class DosSaveTest : public HostDirTest {
 protected:
  DosSaveTest() : HostDirTest("pixorra-save-") {}
  // The base class writes the file and chmod then sets the exact bits, independent of the umask.
  // The base version is hidden, so each file written in these tests gets a known mode.
  void write_host(const std::string& path, const std::string& text, mode_t mode = 0644) {
    HostDirTest::write_host(path, text);
    ASSERT_EQ(chmod(host_path(path).c_str(), mode), 0);
  }
  // Gives the bits of the file behind a link, or 0 when there is none. The path goes through
  // host_path, which the last test relies on when it passes a path outside root.
  mode_t mode_of(const std::string& path) {
    struct stat info;
    return stat(host_path(path).c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  bool is_link(const std::string& path) {
    struct stat info;
    return lstat(host_path(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
  bool exists(const std::string& path) {
    struct stat info;
    return lstat(host_path(path).c_str(), &info) == 0;
  }
  // The names in a folder, sorted: a temporary left behind shows here.
  std::vector<std::string> names(const std::string& folder = "") {
    std::vector<std::string> found;
    // An empty folder name stands for root. The iterator leaves out the dot entries but lists
    // hidden files, so a temporary with a leading dot is seen as well.
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? root : host_path(folder))) {
      found.push_back(e.path().filename().string());
    }
    // The iterator's order is not specified; sorting makes the lists comparable.
    std::sort(found.begin(), found.end());
    return found;
  }
};

// Saves text under the DOS name; the reason it failed, none when saved.
SaveError save(const char* name, const std::string& text, SaveLinks links = SaveLinks::follow) {
  SaveError error = SaveError::none;
  // A null result means that the save was refused before anything could be written, and error then
  // holds the reason.
  DosSave* s = dos_save_begin(name, links, &error);
  if (s == nullptr) return error;
  // A short write counts as failed. The result goes on to dos_save_finish, which is called either
  // way because it ends the save: true puts the new file in place, false drops it.
  const bool written = dos_write(text.data(), 1, text.size(), dos_save_file(s)) == text.size();
  return dos_save_finish(s, written);
}
}  // namespace

TEST_F(DosSaveTest, KeepsPermissionsAndFollowsLinks) {
  make_dir("store");
  write_host("private.pix", "old", 0600);
  write_host("store/real.pix", "old real", 0640);
  // A relative target, which counts from the link's own directory. chain.pix leads here in turn,
  // so saving to it passes through two links.
  ASSERT_EQ(symlink("store/real.pix", host_path("link.pix").c_str()), 0);
  ASSERT_EQ(symlink("link.pix", host_path("chain.pix").c_str()), 0);

  EXPECT_EQ(save("PRIVATE.PIX", "new private"), SaveError::none);
  EXPECT_EQ(read_host("private.pix"), "new private");
  EXPECT_EQ(mode_of("private.pix"), 0600u);

  EXPECT_EQ(save("LINK.PIX", "through the link"), SaveError::none);
  EXPECT_TRUE(is_link("link.pix")) << "the link stays a link";
  EXPECT_EQ(read_host("store/real.pix"), "through the link");
  EXPECT_EQ(mode_of("store/real.pix"), 0640u);

  EXPECT_EQ(save("CHAIN.PIX", "through two links"), SaveError::none);
  EXPECT_TRUE(is_link("chain.pix") && is_link("link.pix"));
  EXPECT_EQ(read_host("store/real.pix"), "through two links");

  // A new file has no old bits to keep, so its mode depends on the umask: 0666 without 022 gives
  // 0644. The umask belongs to the process and is put back right after.
  const mode_t mask = umask(022);
  EXPECT_EQ(save("FRESH.PIX", "a new file"), SaveError::none);
  umask(mask);
  EXPECT_EQ(read_host("fresh.pix"), "a new file");
  EXPECT_EQ(mode_of("fresh.pix"), 0644u);
  // The full list also shows that the links and the other files are still there.
  EXPECT_EQ(names(), (std::vector<std::string>{"chain.pix", "fresh.pix", "link.pix", "private.pix", "store"}))
      << "no temporary left";
  // A save through a link may put its temporary beside the real file, so this folder is checked
  // too.
  EXPECT_EQ(names("store"), std::vector<std::string>{"real.pix"});
}

TEST_F(DosSaveTest, LinksUnderTemporaryNamesAndTmpPixAreNeverFollowed) {
  make_dir("outside");
  write_host("outside/victim", "the user's file");
  // Most names stand in both cases, since a DOS name could reach the host in either spelling. All
  // of them lead to the same victim, so one write through any link would change its text.
  for (const char* name :
       {"PIXSAVE.$$$", "pixsave.$$$", "ASMSPR.$$$", "asmspr.$$$", "PALSAVE.$$$", "palsave.$$$", "TXT.$$$", "TMP.PIX"}) {
    ASSERT_EQ(symlink(host_path("outside/victim").c_str(), host_path(name).c_str()), 0) << name;
  }
  // A bystander with an ordinary name, which neither save may touch.
  write_host("SUB.PIX", "not a temporary", 0644);
  EXPECT_EQ(save("NEW.PIX", "the picture"), SaveError::none);
  // With SaveLinks::replace the link itself gives way to a new file. With follow, the text would
  // have gone into outside/victim.
  EXPECT_EQ(save("TMP.PIX", "the safety copy", SaveLinks::replace), SaveError::none);
  EXPECT_EQ(read_host("new.pix"), "the picture");
  EXPECT_EQ(read_host("outside/victim"), "the user's file");
  // The host name stays in upper case because the entry was there already.
  EXPECT_FALSE(is_link("TMP.PIX")) << "TMP.PIX is a file of its own now";
  EXPECT_EQ(read_host("TMP.PIX"), "the safety copy");
  for (const char* name :
       {"PIXSAVE.$$$", "pixsave.$$$", "ASMSPR.$$$", "asmspr.$$$", "PALSAVE.$$$", "palsave.$$$", "TXT.$$$"}) {
    EXPECT_TRUE(is_link(name)) << name << ": the user's own, left alone";
  }
  EXPECT_EQ(read_host("SUB.PIX"), "not a temporary");
  // Seven links, TMP.PIX, SUB.PIX, new.pix and the directory outside make 11.
  EXPECT_EQ(names().size(), 11u) << "no temporary left";
}

TEST_F(DosSaveTest, RefusesWhatItMayNotReplaceAndSaysWhy) {
  make_dir("folder.pix");
  write_host("locked.pix", "locked", 0444);
  ASSERT_EQ(symlink("locked.pix", host_path("tolocked.pix").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.pix", host_path("dangling.pix").c_str()), 0);
  // Opening a pipe for writing normally waits for a reader, so it has to be refused by its type;
  // otherwise the test could hang.
  ASSERT_EQ(mkfifo(host_path("pipe.pix").c_str(), 0644), 0);
  // The link to locked.pix is judged by its target, and a link without a target has a reason of
  // its own. A missing folder and an unmapped drive are told apart too; Q must have no mapping in
  // the environment for that.
  struct Case {
    const char* name;
    SaveError error;
  } cases[] = {
      {"LOCKED.PIX", SaveError::file_read_only}, {"TOLOCKED.PIX", SaveError::file_read_only},
      {"DANGLING.PIX", SaveError::broken_link},  {"FOLDER.PIX", SaveError::not_a_file},
      {"PIPE.PIX", SaveError::not_a_file},       {"NOSUCH\\NEW.PIX", SaveError::no_folder},
      {"Q:\\NEW.PIX", SaveError::no_drive},
  };
  // Taken before the first attempt, so that a temporary left by any of the refused saves shows up
  // as a difference.
  const std::vector<std::string> before = names();
  for (const Case& c : cases) EXPECT_EQ(save(c.name, "new"), c.error) << c.name;
  EXPECT_EQ(names(), before) << "nothing made, nothing left";
  EXPECT_EQ(read_host("locked.pix"), "locked");
  EXPECT_EQ(mode_of("locked.pix"), 0444u);
  EXPECT_TRUE(is_link("tolocked.pix") && is_link("dangling.pix"));
  // The broken link must not have been followed to create its target.
  EXPECT_FALSE(exists("nowhere.pix"));
}

TEST_F(DosSaveTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  write_host("old.pix", "old");
  SaveError error = SaveError::none;
  DosSave* s = dos_save_begin("OLD.PIX", SaveLinks::follow, &error);
  ASSERT_NE(s, nullptr);
  // Between begin and finish the new text lives in a second file in the same folder, so old.pix
  // stays whole in the meantime.
  EXPECT_EQ(names().size(), 2u) << "the temporary, while it is written";
  dos_write("half", 1, 4, dos_save_file(s));
  // The write itself went through; the false alone makes the save fail, as a caller would report a
  // full disk.
  EXPECT_EQ(dos_save_finish(s, false), SaveError::failed);
  EXPECT_EQ(read_host("old.pix"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"old.pix"});
}

TEST_F(DosSaveTest, ALinkOntoAnotherFileSystemIsSavedBesideItsFile) {
  struct stat here, shm;
  // Skipped unless /dev/shm is a writable file system other than the one root lies on.
  if (stat(root.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
      access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no second writable file system";
  }
  std::string elsewhere = make_temp_dir("../dev/shm/pixorra-save-");
  ASSERT_FALSE(elsewhere.empty());
  write_host(elsewhere + "/far.pix", "far", 0604);
  ASSERT_EQ(symlink((elsewhere + "/far.pix").c_str(), host_path("far.pix").c_str()), 0);
  // A rename works only within one file system. The temporary therefore has to be made beside the
  // real file and not beside the link.
  EXPECT_EQ(save("FAR.PIX", "saved there"), SaveError::none);
  EXPECT_TRUE(is_link("far.pix"));
  EXPECT_EQ(read_host(elsewhere + "/far.pix"), "saved there");
  EXPECT_EQ(mode_of(elsewhere + "/far.pix"), 0604u);
  // Both folders are checked, the real file's and the link's, as a temporary could have been left
  // in either.
  EXPECT_EQ(names(elsewhere), std::vector<std::string>{"far.pix"});
  EXPECT_EQ(names(), std::vector<std::string>{"far.pix"});
  // Lies outside root, so it is removed here.
  std::filesystem::remove_all(elsewhere);
}
