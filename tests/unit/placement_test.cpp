// Where a loaded picture lands, the same for every format: PIX, PCX and PNG
// files from the program's writers and a Targa from the test's own encoder,
// of sizes smaller and larger than the display, in the three displays, into
// a slot and into the work buffer, whatever those held before; checked
// against the placement model.  And the scrolling viewer over pictures
// larger than the display: the part taken is the part in view.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "files/formats/pcx.h"
#include "files/formats/pix.h"
#include "files/formats/png.h"
#include "input/input.h"
#include "machine/dos/dos_files.h"
#include "machine/pc/pc.h"
#include "picture_file_fixture.h"
#include "placement_model.h"
#include "program_folder_fixture.h"
#include "video/display.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes noise(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  for (uint8_t& v : b) v = static_cast<uint8_t>(random() % 255 + 1);
  return b;
}

// A Targa header: the image type, w x h pixels of `bits` bits, rows top-down.
Bytes tga_header(int type, int w, int h, int bits) {
  Bytes f(18, 0);
  f[2] = static_cast<uint8_t>(type);
  f[12] = static_cast<uint8_t>(w), f[13] = static_cast<uint8_t>(w >> 8);
  f[14] = static_cast<uint8_t>(h), f[15] = static_cast<uint8_t>(h >> 8);
  f[16] = static_cast<uint8_t>(bits);
  f[17] = 0x20;
  return f;
}

// An 8-bit grey Targa, uncompressed: its indices are the values.
Bytes grey_tga(int w, int h, const Bytes& pixels) {
  Bytes f = tga_header(3, w, h, 8);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

// A 24-bit Targa, uncompressed; colours as red, green, blue.
Bytes colour_tga(int w, int h, const Bytes& rgb) {
  Bytes f = tga_header(2, w, h, 24);
  for (size_t i = 0; i < rgb.size(); i += 3) f.insert(f.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
  return f;
}

// An 8-bit grey Targa of one value, run-length coded (128 pixels a packet).
Bytes flat_tga(int w, int h, uint8_t value) {
  Bytes f = tga_header(11, w, h, 8);
  for (int64_t left = int64_t{w} * h; left > 0; left -= 128) {
    f.insert(f.end(), {static_cast<uint8_t>(0x80 | (std::min<int64_t>(left, 128) - 1)), value});
  }
  return f;
}

// name written by the program's writer of its format, or as a Targa, into
// the current directory.
void write_picture(const std::string& name, int w, int h, const Bytes& pixels) {
  DosFile* file = dos_open(name.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const PictureImage image{pixels.data(), w, h};
  Palette palette{};
  bool written = false;
  if (name.ends_with(".TGA")) {
    const Bytes tga = grey_tga(w, h, pixels);
    written = write_bytes(file, tga.data(), tga.size());
  } else {
    written = name.ends_with(".PIX")   ? write_pix(file, image, palette)
              : name.ends_with(".PCX") ? write_pcx(file, image, palette)
                                       : write_png(file, image, palette);
  }
  dos_close(file);
  ASSERT_TRUE(written) << name;
}

using PlacementTest = PictureFileTest;

// The viewer needs the display: the program started, in a folder of its own.
using ViewerTest = ProgramFolderTest;

const char* const FORMATS[] = {"PIC.PIX", "PIC.PCX", "PIC.PNG", "PIC.TGA"};

// Smaller pictures, 320 x 200 ones among them, at the top-left with the rest
// 0; a 640-wide one in 320 x 200 with its hidden parts for the display
// switch; larger ones clipped.  No viewer is installed here.
TEST_F(PlacementTest, EveryFormatLandsAlike) {
  struct Case {
    int display_w, display_h, w, h;
  } cases[] = {
      {640, 480, 320, 200}, {640, 400, 320, 200}, {320, 200, 320, 200}, {640, 480, 640, 480},
      {320, 200, 640, 480}, {320, 200, 640, 400}, {640, 400, 640, 480}, {640, 480, 640, 400},
      {320, 200, 100, 30},  {640, 480, 100, 30},  {320, 200, 700, 300}, {640, 400, 1000, 13},
  };
  for (const char* format : FORMATS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << format << " " << c.w << "x" << c.h << " in " << c.display_w << "x"
                                      << c.display_h);
      const Bytes pic = noise(static_cast<size_t>(c.w) * c.h, static_cast<unsigned>(c.w + c.h));
      write_picture(format, c.w, c.h, pic);
      set_geometry(c.display_w, c.display_h);
      Bytes slot = noise(PICTURE_BYTES, 7);
      Palette palette{};
      ASSERT_TRUE(load(format, slot.data(), palette)) << picture_messages.last;
      ASSERT_EQ(slot, placement::placed(PICTURE_BYTES, pic, c.w, c.h, c.display_w));
      const size_t n = static_cast<size_t>(c.display_w) * c.display_h;
      Bytes work = noise(n, 8);
      screen.work_area = screen.work_buffer = work.data();
      ASSERT_TRUE(load(format, work.data(), palette));
      screen.work_area = screen.work_buffer = nullptr;
      ASSERT_EQ(work, placement::placed(n, pic, c.w, c.h, c.display_w));
    }
  }
}

// The model's own account of the display switch: a 640 x 480 picture loaded
// in 320 x 200 and re-laid into 640-wide rows has rows 0-199 and 240-479 of
// the picture, 200-239 black.
TEST(PlacementModel, A640PictureSeenIn320x200ComesBackButForRows200To239) {
  const Bytes pic = noise(640 * 480, 3);
  Bytes slot = placement::placed(PICTURE_BYTES, pic, 640, 480, 320);
  placement::relay(slot, 640);
  for (int y : {0, 199, 200, 239, 240, 250, 400, 470, 479}) {
    const bool black = y >= 200 && y < 240;
    for (int x = 0; x < 640; x += 37) {
      ASSERT_EQ(slot[y * 640 + x], black ? 0 : pic[y * 640 + x]) << x << "," << y;
    }
  }
}

// Pictures larger than the display open the viewer in every format; the
// keys move the view (a screen down, a screen across, ...) and Enter takes
// the part in view: in the 640-wide displays its 640 x 480 from the view's
// top-left (rows past the display lie below it), in 320 x 200 the same
// folded.  A 640-wide picture of up to 480 rows opens no viewer.
TEST_F(ViewerTest, PicturesLargerThanTheDisplayAreScrolled) {
  const uint16_t PGDN = 0x5100, END = 0x4F00, DOWN = 0x5000, RIGHT = 0x4D00, HOME = 0x4700, ENTER = 0x1C0D,
                 ESC = 0x011B;
  struct Case {
    int display_w, display_h, w, h;
    std::vector<uint16_t> keys;
    int view_x, view_y;  // the part taken; -1: no viewer
  } cases[] = {
      {640, 480, 1600, 1200, {PGDN, END, ENTER}, 640, 480},
      {640, 480, 1600, 1200, {END, END, END, RIGHT, ESC}, 1288, 0},
      {640, 400, 700, 500, {DOWN, RIGHT, ENTER}, 8, 8},
      {640, 480, 700, 900, {PGDN, PGDN, PGDN, ENTER}, 0, 900 - 480},  // past the last screenful: the bottom rows
      {320, 200, 800, 600, {END, PGDN, DOWN, ENTER}, 320, 208},
      {320, 200, 400, 300, {END, HOME, ENTER}, 0, 0},
      {320, 200, 640, 480, {}, -1, -1},
      {640, 400, 640, 480, {}, -1, -1},
  };
  for (const char* format : FORMATS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << format << " " << c.w << "x" << c.h << " in " << c.display_w);
      const Bytes pic = noise(static_cast<size_t>(c.w) * c.h, static_cast<unsigned>(c.w * 3 + c.h));
      write_picture(format, c.w, c.h, pic);
      set_display_mode(c.display_w == 320 ? MODE_320x200 : c.display_h == 400 ? MODE_640x400 : MODE_640x480);
      for (uint16_t key : c.keys) machine_push_key(key);
      machine_push_key('Q');
      Bytes slot = noise(PICTURE_BYTES, 9);
      Palette palette{};
      ASSERT_TRUE(load(format, slot.data(), palette)) << picture_messages.last;
      ASSERT_TRUE(key_waiting() && read_key() == 'Q') << "the viewer read the keys it was given, and no more";
      // The part taken, as a picture of its own.
      const int vx = std::max(c.view_x, 0), vy = std::max(c.view_y, 0);
      const int pw = c.w - vx, ph = c.h - vy;
      Bytes part(static_cast<size_t>(pw) * ph);
      for (int y = 0; y < ph; ++y) std::memcpy(&part[static_cast<size_t>(y) * pw], &pic[(vy + y) * c.w + vx], pw);
      ASSERT_EQ(slot, placement::placed(PICTURE_BYTES, part, pw, ph, c.display_w));
    }
  }
}

// A true-colour picture: the view moves in the palette of the first view,
// and the part taken gets a palette of its own.  Squares of 40 x 40 pixels
// of 625 colours, 117 of them in the part from (640, 480).
TEST_F(ViewerTest, TheTrueColourPartTakenHasColoursOfItsOwn) {
  const int w = 1000, h = 1000;
  Bytes rgb(static_cast<size_t>(w) * h * 3);
  auto colour = [](int x, int y, int k) { return static_cast<uint8_t>(4 * ((x / 40 * 7 + y / 40 * 13 + k * 5) % 64)); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < 3; ++k) rgb[(static_cast<size_t>(y) * w + x) * 3 + k] = colour(x, y, k);
    }
  }
  put_file("PHOTO.TGA", colour_tga(w, h, rgb));
  set_display_mode(MODE_640x480);
  for (uint16_t key : {uint16_t{0x5100}, uint16_t{0x4F00}, uint16_t{0x1C0D}}) machine_push_key(key);
  Bytes slot(PICTURE_BYTES);
  Palette palette{};
  ASSERT_TRUE(load("PHOTO.TGA", slot.data(), palette));
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* entry = palette.rgb + 3 * slot[y * 640 + x];
      const bool in = x < w - 640 && y < h - 480;
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(entry[k], in ? colour(640 + x, 480 + y, k) >> 2 : 0) << x << "," << y;
      }
    }
  }
}

// Past the most pixels kept whole: no viewer, the top-left part, and a line
// saying so.
TEST_F(ViewerTest, APictureTooLargeToScrollOverLoadsItsTopLeftPart) {
  put_file("HUGE.TGA", flat_tga(5000, 4000, 77));
  set_display_mode(MODE_640x480);
  machine_push_key('Q');
  Bytes slot(PICTURE_BYTES);
  Palette palette{};
  ASSERT_TRUE(load("HUGE.TGA", slot.data(), palette));
  EXPECT_TRUE(key_waiting() && read_key() == 'Q') << "no viewer";
  EXPECT_TRUE(std::all_of(slot.begin(), slot.end(), [](uint8_t b) { return b == 77; }));
  EXPECT_NE(std::string(picture_messages.last).find("5000 x 4000 pixels, too large to scroll over"), std::string::npos)
      << picture_messages.last;
}
}  // namespace
