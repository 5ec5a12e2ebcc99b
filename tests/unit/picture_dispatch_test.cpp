// The load/save dispatch: the row chosen by a text in the name, raw pictures,
// names nothing reads, and saves that replace a file only when complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "files/picture/save_failure.h"
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "picture_file_fixture.h"
#include "state/workspace.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Adds a view of the host directory to the fixture, so a test can show that a save left no stray
// file behind as well as check the file it wrote.
class DispatchTest : public PictureFileTest {
 protected:
  // Names directly inside host_dir, folders included but not their contents. The set sorts them,
  // so comparisons don't depend on the order in which the directory is read.
  std::set<std::string> listing() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(host_dir)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
};

// A fixed seed gives the same bytes on every run. Callers use different seeds for pixels and
// palette, so mixing up the two would show.
Bytes noise(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  for (uint8_t& v : b) v = static_cast<uint8_t>(random());
  return b;
}

// Needs at least 768 bytes and ignores the rest, so a whole image will do as the source. The
// remainder keeps each component within 6 bits, 0 to 63: a byte of 200 becomes 8.
Palette palette_of(const Bytes& b) {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>(b[i] % 64);
  return p;
}

// A raw picture of the 320 x 200 display: pixels, then palette.
Bytes raw_file(const Bytes& pixels, const Palette& palette) {
  // Only the first 64000 bytes of the PICTURE_BYTES buffer go in, which makes a file of 64768
  // bytes.
  Bytes f(64000 + 768);
  std::memcpy(f.data(), pixels.data(), 64000);
  std::memcpy(f.data() + 64000, palette.rgb, 768);
  return f;
}
}  // namespace

TEST(PictureRows, TheFirstTextFoundInTheNameChoosesTheRow) {
  struct Case {
    const char* name;
    const char* reader;  // nullptr: nothing reads it
    const char* writer;  // nullptr: the raw fallback
  } cases[] = {
      {"NOTES.PIX.TGA", ".TGA", ".PIX"},
      {"A.LBM", ".LBM", nullptr},
      {"A.PI1", ".PI1", nullptr},
      {"C:\\ART\\A.BMP", ".BMP", ".BMP"},
      {"A.PCX", ".PCX", ".PCX"},
      {"A.PCX.BMP", ".BMP", ".PCX"},
      {"SCENE.PIC", ".PIC", nullptr},
      {"SCENE.GIF", ".GIF", nullptr},
      {"SCENE.PIX", ".PIX", ".PIX"},
      {"SCENE.PNG", ".PNG", ".PNG"},
      {"SCENE.PNG.PIX", ".PIX", ".PIX"},
      {"SCENE.PNG.BAK", ".PNG", nullptr},
      {"SCENE.IFF", ".IFF", nullptr},
      {"SCENE.XYZ", nullptr, nullptr},
      {"PICTURE", nullptr, nullptr},
  };
  // Reader and writer are looked up separately and may differ for one name: A.PCX.BMP is read as
  // .BMP but written as .PCX. So the place of a text within the name doesn't decide.
  for (const Case& c : cases) {
    const PictureReaderRow* reader = find_reader_row(c.name);
    if (c.reader == nullptr) {
      EXPECT_EQ(reader, nullptr) << c.name;
    } else {
      ASSERT_NE(reader, nullptr) << c.name;
      EXPECT_STREQ(reader->text, c.reader) << c.name;
    }
    const PictureWriterRow* writer = find_writer_row(c.name);
    // Unlike the reader lookup, this one must give a row for every name: the fallback has a null
    // text and write_raw as its function.
    ASSERT_NE(writer, nullptr) << c.name;
    if (c.writer == nullptr) {
      EXPECT_EQ(writer->text, nullptr) << c.name;
      EXPECT_EQ(writer->write, write_raw) << c.name;
    } else {
      EXPECT_STREQ(writer->text, c.writer) << c.name;
    }
  }
}

TEST_F(DispatchTest, RawPictureLoadsUnderPicAndOtherFilesAreRefused) {
  Bytes image = noise(PICTURE_BYTES, 1);
  Palette palette = palette_of(noise(768, 2));
  // The same valid raw bytes go under all four names, so any difference in the outcome comes from
  // the name alone.
  for (const char* host : {"scene.pic", "scene.gif", "scene.xyz", "scene.png"}) put_file(host, raw_file(image, palette));

  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette loaded{};
  // A writable array passed straight to load_picture, because the fixture's load() works on a copy
  // and would hide the conversion of the name.
  char name[] = "scene.pic";
  ASSERT_TRUE(load_picture(name, pixels.data(), loaded));
  EXPECT_STREQ(name, "SCENE.PIC") << "the name is converted in place";
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 64000, image.begin()));
  EXPECT_TRUE(std::all_of(pixels.begin() + 64000, pixels.end(), [](uint8_t b) { return b == 0; }))
      << "the rest is cleared";
  EXPECT_EQ(0, std::memcmp(loaded.rgb, palette.rgb, 768));

  struct Case {
    const char* name;
    const char* line;
  } cases[] = {{"SCENE.GIF", "pixorra: $/scene.gif: not a GIF picture"},
               {"SCENE.PNG", "pixorra: $/scene.png: not a PNG picture"},
               {"SCENE.XYZ", "pixorra: $/scene.xyz: not a picture Pixorra reads"},
               {"NOWHERE.PIX", "pixorra: NOWHERE.PIX: not found"},
               {"FOLDER.PIX", "pixorra: $/folder.pix: is a folder"}};
  std::filesystem::create_directory(host_dir + "/folder.pix");
  for (const Case& c : cases) {
    Bytes untouched(PICTURE_BYTES, 0x11);
    Palette kept{};
    picture_messages.quiet = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(c.name, untouched.data(), kept)) << c.name;
    // A file that exists is named by its host path ($), a missing one as asked.
    std::string line = c.line;
    // The temporary directory is known only at run time, so it is filled in here. The NOWHERE.PIX
    // line has no $ and stays as written.
    if (size_t at = line.find('$'); at != std::string::npos) line.replace(at, 1, host_dir);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint8_t b) { return b == 0x11; }));
    EXPECT_TRUE(std::all_of(kept.rgb, kept.rgb + 768, [](uint8_t b) { return b == 0; }));
  }
}

TEST_F(DispatchTest, AMissingFileIsFalseAndChangesNothing) {
  Bytes pixels(PICTURE_BYTES, 0x22);
  Palette palette{};
  // .PIX has a reader, so the failure comes from the absent file and not from the name.
  EXPECT_FALSE(load("NOWHERE7.PIX", pixels.data(), palette));
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0x22; }));
}

TEST_F(DispatchTest, ANameWithoutKnownTextSavesRawAndLoadsBackAsPic) {
  Bytes image = noise(PICTURE_BYTES, 3);
  Palette palette = palette_of(noise(768, 4));
  save("PICTURE", image.data(), palette);
  EXPECT_EQ(file("picture"), raw_file(image, palette));
  EXPECT_EQ(listing(), (std::set<std::string>{"picture"})) << "no temporary file is left";

  // No reader takes a name without a known text, so the saved bytes can be loaded only once the
  // file is called .pic.
  std::filesystem::rename(host_dir + "/picture", host_dir + "/picture.pic");
  Bytes pixels(PICTURE_BYTES, 0);
  Palette loaded{};
  ASSERT_TRUE(load("PICTURE.PIC", pixels.data(), loaded));
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 64000, image.begin()));
}

// A name ending in a format that is read but not written is refused, and the
// file of that name stays; raw pictures go under any other name.
TEST_F(DispatchTest, ANameOfAFormatOnlyReadIsRefusedAndItsFileStays) {
  const Bytes image = noise(PICTURE_BYTES, 5);
  const Palette palette = palette_of(noise(768, 6));
  // 1000 bytes can't be taken for a raw picture of 64768, so the comparisons below tell a kept
  // file from a replaced one.
  const Bytes original = noise(1000, 7);
  struct Case {
    const char* name;
    bool written;
  } cases[] = {
      {"beach.tga", false}, {"scene.lbm", false},    {"scene.iff", false}, {"degas.pi1", false},
      {"anim.fli", false},  {"shot.png.bak", true}, {"scene.pic", true},  {"scene.xyz", true},
      {"picture", true},
  };
  for (const Case& c : cases) {
    put_file(c.name, original);
    std::string name = c.name;
    testing::internal::CaptureStderr();
    // Called directly because the fixture's save() drops the result. For .lbm, .iff and .pi1 the
    // writer lookup alone would give the raw fallback, so the refusal needs a check of the name's
    // ending besides it.
    const SaveError error = save_picture(name.data(), image.data(), palette);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.written) {
      EXPECT_EQ(error, SaveError::none) << c.name;
      EXPECT_EQ(file(c.name), raw_file(image, palette)) << c.name;
    } else {
      EXPECT_EQ(error, SaveError::unwritten_format) << c.name;
      EXPECT_EQ(file(c.name), original) << c.name;
      EXPECT_NE(said.find("not saved: that format is read, not written"), std::string::npos) << c.name << ": " << said;
      EXPECT_STREQ(save_notice(error), "NOT SAVED: READ-ONLY FORMAT");
    }
  }
}

TEST_F(DispatchTest, ASaveReplacesTheOldFileOnlyWhenComplete) {
  Bytes old_contents = {'o', 'l', 'd'};
  put_file("keep.pix", old_contents);
  Bytes image = noise(PICTURE_BYTES, 5);  // stored unpacked: over 64 000 bytes
  Palette palette = palette_of(image);

  // Writes beyond 10 000 bytes fail, as on a disk that is full.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 10000;
  // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
  // write fail with an error instead. It is therefore ignored before the limit drops and restored
  // after the limit is lifted. Only the soft limit changes, so it can be raised again without
  // privileges.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  save("KEEP.PIX", image.data(), palette);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(file("keep.pix"), old_contents);
  EXPECT_EQ(listing(), (std::set<std::string>{"keep.pix"}));

  // The same save with the limit lifted must succeed, which ties the earlier failure to the limit.
  // The file comes to 64781 bytes, well over the 10000 allowed before.
  save("KEEP.PIX", image.data(), palette);
  EXPECT_EQ(file("keep.pix").size(), 11u + 2u + 64000u + 768u);
  EXPECT_EQ(listing(), (std::set<std::string>{"keep.pix"}));
}

TEST_F(DispatchTest, AFileThatCannotBeCreatedChangesNothing) {
  Bytes image = noise(PICTURE_BYTES, 6);
  Palette palette = palette_of(image);
  std::filesystem::create_directory(host_dir + "/taken.pix");
  save("NODIR\\A.PIX", image.data(), palette);    // no such directory
  save("TAKEN.PIX", image.data(), palette);       // a directory has the name
  // A temporary file left by either failed save would show up here as a second name.
  EXPECT_EQ(listing(), (std::set<std::string>{"taken.pix"}));
  EXPECT_TRUE(std::filesystem::is_directory(host_dir + "/taken.pix"));
  // The listing doesn't look inside folders, so this checks that nothing was written into the one
  // that has the name.
  EXPECT_TRUE(std::filesystem::is_empty(host_dir + "/taken.pix"));
}
