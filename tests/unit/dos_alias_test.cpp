// 8.3 aliases of long host names: the alias each kind of name gets, every
// file service reaching the host file by its alias, host paths turned into
// DOS paths of aliases, and aliases that stay the same across runs and keep
// their file while a run lasts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "temp_dir.h"

namespace {

// Looks at one temporary directory from both sides: root is its host path, dos_root the same place
// as a DOS path. The tests change files on one side and check the result on the other.
class DosAliasTest : public HostDirTest {
 protected:
  DosAliasTest() : HostDirTest("pixorra-alias-") {}
  // Asks ls instead of the DOS services, so the check does not depend on the code under test. -A
  // includes dot-files but not "." and "..". The result is empty if the command cannot be started.
  std::vector<std::string> host_names(const std::string& dir = "") {
    std::vector<std::string> names;
    std::string command = "ls -A '" + root + "/" + dir + "'";
    FILE* p = popen(command.c_str(), "r");
    char line[512];
    while (p != nullptr && std::fgets(line, sizeof line, p) != nullptr) {
      names.emplace_back(line);
      // fgets keeps the newline at the end of the line; it is not part of the name.
      names.back().pop_back();
    }
    if (p != nullptr) pclose(p);
    return names;
  }
  // A new run of the program in the same directory.
  void restart() {
    // Starting the machine again is what ends a run here: aliases handed out before are expected
    // to be numbered afresh afterwards. The directory has to be entered again after the start, not
    // before it.
    machine_start_null();
    ASSERT_TRUE(enter_host_dir(root, &dos_root));
  }
};

// DOS name -> host name, as the search reports them.
std::map<std::string, std::string> listing(const char* pattern) {
  // The mask 0x12 adds hidden entries (0x02) and directories (0x10) to the plain files. Keyed by
  // DOS name, the map compares equal whatever order the search reports, and long_name is empty
  // where the host name already fits 8.3.
  std::map<std::string, std::string> found;
  DosFindData data;
  for (int r = dos_find_first(pattern, 0x12, &data); r == 0; r = dos_find_next(&data)) {
    found[data.name] = data.long_name;
  }
  return found;
}

std::string read_dos(const std::string& path) {
  DosFile* f = dos_open(path.c_str(), "rb");
  // A marker instead of an empty string, so that a file that cannot be opened differs from an
  // empty one.
  if (f == nullptr) return "<none>";
  std::string text;
  char buffer[64];
  size_t n;
  while ((n = dos_read(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  dos_close(f);
  return text;
}

// Creates the file or cuts an existing one to nothing before writing. The result also depends on
// the close, so an error reported there counts as a failed write.
bool write_dos(const std::string& path, const std::string& text) {
  DosFile* f = dos_open(path.c_str(), "wb");
  if (f == nullptr) return false;
  dos_write(text.data(), 1, text.size(), f);
  return dos_close(f) == 0;
}

// The host name is also written as the contents of its file, so reading through an alias tells
// which host file was opened, even between case twins.
struct Named {
  const char* host;
  const char* dos;
};

// One directory holding every kind of name; "" for a name that fits 8.3.
const Named NAMES[] = {
    {"sunset_gradient.pcx", "SUNSET~1.PCX"},
    {"sunset_gradient_2.pcx", "SUNSET~3.PCX"},  // ~2 is a host name of its own
    {"sunset~2.pcx", "SUNSET~2.PCX"},
    {"photo.final.png", "PHOTOF~1.PNG"},         // the last extension
    {"no_extension_at_all", "NOEXTE~1"},
    {"with space.bmp", "WITHSP~1.BMP"},
    {"x.jpeg", "X~1.JPE"},
    {"name.", "NAME~1"},
    {"caf\xc3\xa9.pcx", "CAF~1.PCX"},          // characters DOS cannot show
    {"back\\slash.pix", "BACKSL~1.PIX"},         // no DOS path could name it otherwise
    {"+++.pix", "~1.PIX"},                       // no letter or digit at all
    {"Holiday Photo.bmp", "HOLIDA~1.BMP"},       // case twins, in byte order
    {"holiday photo.bmp", "HOLIDA~2.BMP"},
    {"README.txt", "README.TXT"},                // twins that fit: the first keeps the name
    {"Readme.TXT", "README~1.TXT"},
    {"readme.txt", "README~2.TXT"},
    {"a.pix", "A.PIX"},
    {"Fits_8.3", "FITS_8.3"},
    {".profile", "PROFIL~1"},                    // hidden, but has a name
    {"picture 01.pcx", "PICTUR~1.PCX"},
    {"picture 02.pcx", "PICTUR~2.PCX"},
    {"picture 03.pcx", "PICTUR~3.PCX"},
    {"picture 04.pcx", "PICTUR~4.PCX"},
    {"picture 05.pcx", "PICTUR~5.PCX"},
    {"picture 06.pcx", "PICTUR~6.PCX"},
    {"picture 07.pcx", "PICTUR~7.PCX"},
    {"picture 08.pcx", "PICTUR~8.PCX"},
    {"picture 09.pcx", "PICTUR~9.PCX"},
    {"picture 10.pcx", "PICTU~10.PCX"},          // two digits leave five letters
    {"picture 11.pcx", "PICTU~11.PCX"},
};

}  // namespace

TEST_F(DosAliasTest, EveryKindOfNameAndItsAlias) {
  // Created in reverse order: the numbers follow the names, not the creation.
  for (size_t i = std::size(NAMES); i-- > 0;) write_host(NAMES[i].host, NAMES[i].host);
  make_dir("My Pictures");
  write_host("My Pictures/Inner Long Name.pix", "inner");
  std::map<std::string, std::string> expected = {{".", ""}, {"..", ""}, {"MYPICT~1", "My Pictures"}};
  for (const Named& n : NAMES) {
    // A tilde in the DOS name normally marks an alias. sunset~2.pcx is the exception: the tilde is
    // part of its host name, which fits 8.3, so no long name is reported for it.
    const bool fits = std::string(n.dos).find('~') == std::string::npos || std::string(n.host) == "sunset~2.pcx";
    expected[n.dos] = fits ? "" : n.host;
  }
  // Comparing whole maps also catches entries that should not be there, not just missing or wrong
  // ones.
  EXPECT_EQ(listing("*.*"), expected);

  for (const Named& n : NAMES) {
    EXPECT_EQ(read_dos(n.dos), n.host) << n.dos << " opens " << n.host;
    std::string lower = n.dos;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a signed char can produce.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(read_dos(dos_root + "\\" + lower), n.host) << lower;
    char dos[4200];
    // The way back from host path to DOS path has to give the same alias as the listing.
    host_to_dos_path((root + "/" + n.host).c_str(), dos, sizeof dos);
    EXPECT_EQ(dos, dos_root + "\\" + n.dos) << n.host;
  }
  EXPECT_EQ(read_dos("MYPICT~1\\INNERL~1.PIX"), "inner") << "an alias in the middle of a path";
  EXPECT_EQ(listing("MYPICT~1\\*.*"), (std::map<std::string, std::string>{{".", ""}, {"..", ""},
                                                                        {"INNERL~1.PIX", "Inner Long Name.pix"}}));
  // The pattern stops at PICTU because two-digit numbers shorten the stem: nine names PICTUR~1 to
  // PICTUR~9 and two, PICTU~10 and PICTU~11, make 11.
  EXPECT_EQ(listing("PICTU*.PCX").size(), 11u);
  EXPECT_EQ(listing("*.JPEG"), (std::map<std::string, std::string>{{"X~1.JPE", "x.jpeg"}})) << "cut to 8.3 as DOS does";

  DosFindData data;
  // 0x12 is the result here, not a mask: DOS error 18, no more files. The search mask is 0, so the
  // hidden entry does not match until the next line asks for 0x02.
  ASSERT_EQ(dos_find_first("PROFIL~1", 0, &data), 0x12) << "a dot-file stays hidden";
  ASSERT_EQ(dos_find_first("PROFIL~1", 0x02, &data), 0);
  EXPECT_EQ(data.attributes & 0x02, 0x02);
  // This search is left after its first match, unlike those in listing(), which run to their end.
  dos_find_close(&data);
}

TEST_F(DosAliasTest, FileServicesReachTheHostFileByItsAlias) {
  make_dir("My Pictures");
  write_host("My Pictures/sunset_gradient.pcx", "old");
  write_host("My Pictures/other long name.pix", "other");
  // Kept for comparison: a write that created a file called sunset~1.pcx beside the long name
  // would change this list.
  const std::vector<std::string> before = host_names("My Pictures");

  ASSERT_TRUE(write_dos("MYPICT~1\\SUNSET~1.PCX", "new"));
  EXPECT_EQ(read_host("My Pictures/sunset_gradient.pcx"), "new") << "written over the host file it stands for";
  EXPECT_EQ(host_names("My Pictures"), before) << "and under no other name";

  SaveError error = SaveError::none;
  // The alias is given in lower case to check that a save finds the host file regardless of case.
  // The replacement is looked at after dos_save_finish() has reported no error.
  DosSave* save = dos_save_begin("mypict~1\\sunset~1.pcx", SaveLinks::follow, &error);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(dos_write("replacement", 1, 11, dos_save_file(save)), 11u);
  EXPECT_EQ(dos_save_finish(save, true), SaveError::none);
  EXPECT_EQ(read_host("My Pictures/sunset_gradient.pcx"), "replacement") << "a save under an alias replaces its file";
  EXPECT_EQ(host_names("My Pictures"), before);

  EXPECT_EQ(dos_remove("MYPICT~1\\OTHERL~1.PIX"), 0);
  // With the long-named file gone, this is a plain new file; it does not inherit the old host
  // name.
  EXPECT_TRUE(write_dos("MYPICT~1\\RENAMED.PIX", "other"));
  EXPECT_EQ(read_host("My Pictures/renamed.pix"), "other");
  EXPECT_TRUE(write_dos("MYPICT~1\\NEW.PCX", "typed")) << "a new name is created in lower case";
  EXPECT_EQ(read_host("My Pictures/new.pcx"), "typed");
  EXPECT_EQ(dos_remove("MYPICT~1\\SUNSET~1.PCX"), 0);
  EXPECT_EQ(host_names("My Pictures"), (std::vector<std::string>{"new.pcx", "renamed.pix"}));

  EXPECT_TRUE(dos_chdir("MYPICT~1"));
  char cwd[4200];
  ASSERT_TRUE(dos_getcwd(cwd, sizeof cwd));
  EXPECT_EQ(cwd, dos_root + "\\MYPICT~1") << "the current directory by its alias";
  EXPECT_EQ(read_dos("RENAMED.PIX"), "other");
  EXPECT_FALSE(dos_chdir("..\\NOSUCH~1"));
}

TEST_F(DosAliasTest, HostPathsBecomeAliasesAndNewNamesAreShortened) {
  make_dir("My Pictures");
  write_host("My Pictures/sunset_gradient.pcx", "x");
  write_host("long_bare_name.bmp", "x");
  char host_cwd[4096];
  ASSERT_NE(getcwd(host_cwd, sizeof host_cwd), nullptr);
  // The bare names in the cases are relative, so the host's working directory has to be the test
  // directory before the machine starts.
  ASSERT_EQ(chdir(root.c_str()), 0);  // the program starts where the user is
  machine_start_null();
  ASSERT_TRUE(enter_host_dir(root, &dos_root));
  char dos[4200];
  // An existing file gives its numbered alias; a name not on the host is just cut to 8.3 without a
  // number. Cutting keeps underscores (not_here_long becomes NOT_HERE) while aliases drop them
  // (long_bare_name becomes LONGBA~1). Spaces and inner dots go in both.
  struct Case {
    std::string host;
    std::string dos;
  } cases[] = {
      {root + "/My Pictures/sunset_gradient.pcx", dos_root + "\\MYPICT~1\\SUNSET~1.PCX"},
      {root + "/My Pictures/../My Pictures/./sunset_gradient.pcx", dos_root + "\\MYPICT~1\\SUNSET~1.PCX"},
      {root + "/My Pictures/new_picture_long.pcx", dos_root + "\\MYPICT~1\\NEW_PICT.PCX"},
      {root + "/No Such Folder/photo.final.bmp", dos_root + "\\NOSUCHFO\\PHOTOFIN.BMP"},
      {"long_bare_name.bmp", "LONGBA~1.BMP"},  // a bare name in the current directory
      {"not_here_long.pcx", "NOT_HERE.PCX"},
      {"a.pcx", "A.PCX"},
  };
  for (const Case& c : cases) {
    host_to_dos_path(c.host.c_str(), dos, sizeof dos);
    EXPECT_EQ(dos, c.dos) << c.host;
  }
  // The working directory belongs to the whole process, so it is put back first and the machine
  // then starts from there.
  ASSERT_EQ(chdir(host_cwd), 0);
  machine_start_null();
}

TEST_F(DosAliasTest, SameContentsSameAliasesOnEveryRun) {
  for (const char* f : {"zebra stripes.pix", "sunset_two.pcx", "sunset_one.pcx", "Sunset_One.pcx", "My Pictures"}) {
    write_host(f, f);
  }
  const auto first = listing("*.*");
  restart();
  EXPECT_EQ(listing("*.*"), first);
  // In byte order 'S' (0x53) comes before 's' (0x73), so Sunset_One gets number 1; then sunset_one
  // precedes sunset_two.
  EXPECT_EQ(first.at("SUNSET~1.PCX"), "Sunset_One.pcx");
  EXPECT_EQ(first.at("SUNSET~2.PCX"), "sunset_one.pcx");
  EXPECT_EQ(first.at("SUNSET~3.PCX"), "sunset_two.pcx");
}

TEST_F(DosAliasTest, AnAliasKeepsItsFileWhileTheRunLasts) {
  write_host("sunset_gradient.pcx", "gradient");
  char dos[4200];
  host_to_dos_path((root + "/sunset_gradient.pcx").c_str(), dos, sizeof dos);
  EXPECT_EQ(dos, dos_root + "\\SUNSET~1.PCX");
  // Another program adds a name that sorts first.
  write_host("sunset_dawn.pcx", "dawn");
  // Numbered afresh, sunset_dawn would be ~1. The number already handed out for sunset_gradient
  // must stay, or the next write to that DOS path would land in the wrong file.
  EXPECT_EQ(listing("SUNSET*.*"), (std::map<std::string, std::string>{{"SUNSET~1.PCX", "sunset_gradient.pcx"},
                                                                        {"SUNSET~2.PCX", "sunset_dawn.pcx"}}));
  ASSERT_TRUE(write_dos(dos, "saved"));
  EXPECT_EQ(read_host("sunset_gradient.pcx"), "saved") << "the save reaches the file the user picked";
  EXPECT_EQ(read_host("sunset_dawn.pcx"), "dawn");

  // Gone and written again by its alias: the file comes back under its name.
  ASSERT_EQ(unlink((root + "/sunset_gradient.pcx").c_str()), 0);
  EXPECT_EQ(read_dos("SUNSET~1.PCX"), "<none>");
  // The alias stays bound to the long name although the file is gone, so the write creates
  // sunset_gradient.pcx and not sunset~1.pcx.
  ASSERT_TRUE(write_dos("SUNSET~1.PCX", "again"));
  EXPECT_EQ(read_host("sunset_gradient.pcx"), "again");
  EXPECT_EQ(read_host("sunset_dawn.pcx"), "dawn");

  restart();
  EXPECT_EQ(listing("SUNSET*.*"), (std::map<std::string, std::string>{{"SUNSET~1.PCX", "sunset_dawn.pcx"},
                                                                        {"SUNSET~2.PCX", "sunset_gradient.pcx"}}))
      << "a new run numbers by name again";
}
