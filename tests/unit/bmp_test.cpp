// BMP files: the file the writer lays out, round trips in the three display
// modes, files from an encoder of the test's own (small pictures, padded rows,
// top-down rows), the scrolling view over a picture larger than the screen,
// and damaged files that must stay inside the destination.
#include "files/formats/bmp.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "input/input.h"
#include "machine/pc/pc.h"
#include "program_folder_fixture.h"
#include "show/picture_viewer.h"
#include "state/view.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The high byte is the scan code and the low byte the character, as the PC BIOS reports keys;
// cursor keys have 0 as the character.
constexpr uint16_t ENTER = 0x1C0D, ESC = 0x011B, HOME = 0x4700, UP = 0x4800, PGUP = 0x4900,
                   LEFT = 0x4B00, RIGHT = 0x4D00, END = 0x4F00, DOWN = 0x5000, PGDN = 0x5100;

class BmpTest : public ProgramFolderTest {
 protected:
  // A load that must not open the viewer: a key pushed before it is still there.
  void load_without_viewer(const char* name, uint8_t* pixels, Palette& palette) {
    machine_push_key(ESC);
    EXPECT_TRUE(load(name, pixels, palette));
    ASSERT_TRUE(key_waiting()) << "the viewer took the key";
    // Takes the pushed key off again, or the viewer of a later load would read it first.
    read_key();
  }
};

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and a
// failure can be repeated.
Bytes noise(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes p(n);
  for (uint8_t& b : p) b = static_cast<uint8_t>(random());
  return p;
}

// Palette values have 6 bits, 0 to 63; the files hold them shifted up by 2.
Palette some_palette(unsigned seed) {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>((i * 7 + seed) % 64);
  return p;
}

bool same_palette(const Palette& a, const Palette& b) {
  return std::memcmp(a.rgb, b.rgb, sizeof a.rgb) == 0;
}

// Each byte is widened before the shift, since a byte of 128 or more shifted by 24 as an int would
// run into the sign bit. Four bytes from `at` on must exist.
uint32_t le32(const Bytes& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The test's own encoder: a w x h picture (rows top-down in `image`) with rows
// stored bottom-up, or top-down under a negative height, each padded to 4 bytes.
Bytes bmp_file(int w, int h, const Bytes& image, const Palette& palette, bool top_down = false) {
  // The pixels start at 1078: 14 bytes of file header, 40 of picture header and 256 palette
  // entries of 4 bytes. Fields not set below, such as the file size at 2, stay 0, so the loader
  // has to manage without them.
  Bytes f(1078, 0);
  f[0] = 'B';
  f[1] = 'M';
  put32(f, 10, 1078);
  put32(f, 14, 40);
  put32(f, 18, static_cast<uint32_t>(w));
  put32(f, 22, static_cast<uint32_t>(top_down ? -h : h));
  f[26] = 1;
  f[28] = 8;
  for (int i = 0; i < 256; ++i) {
    // Entries are stored blue, green, red, so c = 0 takes rgb[3 * i + 2]. The extra low bit must
    // vanish when the loader goes back to 6 bits: 63 is stored as 253, and 253 >> 2 is 63 again.
    for (int c = 0; c < 3; ++c) f[54 + 4 * i + c] = static_cast<uint8_t>(palette.rgb[3 * i + 2 - c] << 2 | 1);
  }
  // Rounds the width up to a multiple of 4: 13 becomes 16, 200 stays 200.
  size_t stride = static_cast<size_t>(w + 3) / 4 * 4;
  for (int r = 0; r < h; ++r) {
    int y = top_down ? r : h - 1 - r;
    // The padding is not 0, so a loader that takes it for pixels produces a visible difference.
    Bytes row(stride, 0xAB);
    std::copy_n(image.begin() + static_cast<long>(y) * w, w, row.begin());
    f.insert(f.end(), row.begin(), row.end());
  }
  return f;
}

// What the screen shows of a w x h picture with (vx, vy) at its top-left: the
// rows from vy, or the bottom rows once vy is past h - screen height.
Bytes view_of(const Bytes& image, int w, int h, int vx, int vy) {
  int ww = screen.work_width, wh = screen.work_height;
  Bytes out(static_cast<size_t>(ww) * wh, 0);
  int rows = std::min(h, wh);
  // In 640 x 480 a picture 800 high has 320 rows to spare: vy = 24 shows from row 24, while vy =
  // 480 shows from row 320. A picture lower than the screen starts at its row 0.
  int top = h - wh > vy ? vy : h - rows;
  for (int y = 0; y < rows; ++y) {
    // Columns past the right edge of the picture keep the 0 from above: of 1000 columns seen from
    // 992 on, 8 are copied.
    for (int x = 0; x < std::min(w - vx, ww); ++x) {
      out[static_cast<size_t>(y) * ww + x] = image[static_cast<size_t>(top + y) * w + vx + x];
    }
  }
  return out;
}

// first, then n presses of Right, then Enter.
std::vector<uint16_t> with_rights(uint16_t first, int n) {
  std::vector<uint16_t> keys{first};
  keys.insert(keys.end(), static_cast<size_t>(n), RIGHT);
  keys.push_back(ENTER);
  return keys;
}

// Compares as many bytes as want has, one screen; pixels may be longer.
bool shows(const uint8_t* pixels, const Bytes& want) { return std::equal(want.begin(), want.end(), pixels); }

// The screen during the scrolling view: the view, and over its top-left
// corner the hint line in the palette's lightest entry on its darkest.
::testing::AssertionResult shows_view_with_hint(const Bytes& want, const Palette& palette) {
  const int width = screen.work_width;
  // The last column of the hint box, at 8 pixels a character; the box is rows 0 to 7.
  const int hint_right = 8 * static_cast<int>(std::strlen(PICTURE_VIEW_HINT)) - 1;
  const uint8_t dark = darkest_entry(palette), light = lightest_entry(palette);
  int inked = 0;
  for (int y = 0; y < screen.work_height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t got = screen.work_area[static_cast<size_t>(y) * width + x];
      // Outside the box each pixel must be the view's. Inside it only the two hint colours are
      // allowed, whatever the picture has there.
      if (x > hint_right || y > 7) {
        if (got != want[static_cast<size_t>(y) * width + x]) {
          return ::testing::AssertionFailure() << "the view differs at " << x << "," << y;
        }
      } else if (got != dark && got != light) {
        return ::testing::AssertionFailure() << "the hint box has " << int{got} << " at " << x << "," << y;
      } else {
        // Counts nothing when lightest and darkest are the same entry, and the minimum of 100
        // below makes a box without readable text fail.
        inked += got == light && got != dark;
      }
    }
  }
  if (inked < 100) return ::testing::AssertionFailure() << "only " << inked << " pixels of ink in the hint";
  return ::testing::AssertionSuccess();
}

const int modes[] = {MODE_320x200, MODE_640x400, MODE_640x480};
}  // namespace

TEST_F(BmpTest, TheWriterLaysOutHeadersPaletteAndRowsBottomUp) {
  set_display_mode(MODE_640x400);
  Bytes pixels = noise(PICTURE_BYTES, 1);
  Palette palette = some_palette(5);
  save("LAYOUT.BMP", pixels.data(), palette);
  Bytes f = file("layout.bmp");
  ASSERT_EQ(f.size(), 1078u + 640 * 400);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  // Every field is read as 32 bits, so offset 26 combines two 16-bit ones: 1 plane in the low half
  // and 8 bits per pixel in the high half.
  struct Field {
    size_t at;
    uint32_t value;
  } fields[] = {{2, 640 * 400 + 1078}, {6, 0}, {10, 1078}, {14, 40}, {18, 640}, {22, 400},
                {26, 1 | 8 << 16}, {30, 0}, {34, 640 * 400}, {38, 0}, {42, 0}, {46, 0}, {50, 0}};
  for (Field field : fields) EXPECT_EQ(le32(f, field.at), field.value) << "offset " << field.at;
  for (int i = 0; i < 256; ++i) {
    const uint8_t want[4] = {static_cast<uint8_t>(palette.rgb[3 * i + 2] << 2),
                             static_cast<uint8_t>(palette.rgb[3 * i + 1] << 2),
                             static_cast<uint8_t>(palette.rgb[3 * i] << 2), 0};
    ASSERT_EQ(std::memcmp(f.data() + 54 + 4 * i, want, 4), 0) << "entry " << i;
  }
  // Picture row y is row 399 - y of the file, so row 0 is the last one stored. First, second,
  // middle and last row are sampled.
  for (int y : {0, 1, 200, 399}) {
    EXPECT_TRUE(std::equal(pixels.begin() + y * 640, pixels.begin() + y * 640 + 640,
                           f.begin() + 1078 + (399 - y) * 640))
        << "row " << y;
  }
}

TEST_F(BmpTest, RoundTripInEveryMode) {
  for (int mode : modes) {
    SCOPED_TRACE(testing::Message() << "mode " << std::hex << mode);
    set_display_mode(mode);
    size_t n = visible();
    // The mode is also the seed, so each mode has a picture of its own and one left over from the
    // mode before cannot pass for it.
    Bytes pixels = noise(PICTURE_BYTES, static_cast<unsigned>(mode));
    Palette palette = some_palette(static_cast<unsigned>(mode));
    save("ROUND.BMP", pixels.data(), palette);
    // Filled with a value other than 0, so that the check for a cleared rest can tell cleared
    // bytes from ones left alone.
    Bytes back(PICTURE_BYTES, 0xEE);
    Palette back_palette{};
    load_without_viewer("ROUND.BMP", back.data(), back_palette);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + static_cast<long>(n), pixels.begin()));
    EXPECT_TRUE(std::all_of(back.begin() + static_cast<long>(n), back.end(), [](uint8_t b) { return b == 0; }))
        << "the rest is cleared";
    EXPECT_TRUE(same_palette(back_palette, palette));
    Palette shown;
    read_palette(shown);
    EXPECT_TRUE(same_palette(shown, palette)) << "the hardware palette is the picture's";
  }
}

TEST_F(BmpTest, SmallerPicturesSitTopLeftOnZero) {
  set_display_mode(MODE_640x480);
  // The width 13 leaves 3 padding bytes after each row, which must be skipped. The first and last
  // case have the same size, and so the same noise, in opposite row orders; both must load as the
  // same picture.
  struct Case {
    const char* what;
    int w, h;
    bool top_down;
  } cases[] = {
      {"200 x 100", 200, 100, false},
      {"a width that is not a multiple of 4", 13, 7, false},
      {"as wide as the screen, one row", 640, 1, false},
      {"rows top-down (negative height)", 200, 100, true},
  };
  for (const Case& c : cases) {
    Bytes image = noise(static_cast<size_t>(c.w) * c.h, static_cast<unsigned>(c.w));
    Palette palette = some_palette(static_cast<unsigned>(c.h));
    put_file("small.bmp", bmp_file(c.w, c.h, image, palette, c.top_down));
    Bytes pixels(PICTURE_BYTES, 0xEE);
    Palette got{};
    load_without_viewer("SMALL.BMP", pixels.data(), got);
    Bytes want = view_of(image, c.w, c.h, 0, 0);
    EXPECT_TRUE(shows(pixels.data(), want)) << c.what;
    EXPECT_TRUE(std::all_of(pixels.begin() + static_cast<long>(visible()), pixels.end(),
                            [](uint8_t b) { return b == 0xEE; }))
        << c.what;
    EXPECT_TRUE(same_palette(got, palette)) << c.what;
  }
}

TEST_F(BmpTest, TheViewerScrollsAndKeepsThePartInView) {
  set_display_mode(MODE_640x480);
  // Larger than the screen both ways, by 360 columns and 320 rows, so the viewer opens.
  const int w = 1000, h = 800;
  Bytes image = noise(static_cast<size_t>(w) * h, 7);
  Palette palette = some_palette(7);
  put_file("big.bmp", bmp_file(w, h, image, palette));
  // End and PgDn move by a screen, 640 columns or 480 rows, and the arrows by 8. From 640 the 44th
  // Right reaches 992, where 8 columns are left, and the other 6 of the 50 change nothing. Any
  // view_y from 320 on shows the same bottom rows.
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int view_x, view_y;
  } cases[] = {
      {"Enter at once", {ENTER}, 0, 0},
      {"End", {END, ENTER}, 640, 0},
      {"End twice stops: 640 is not below 1000 - 640", {END, END, ESC}, 640, 0},
      {"End, then Home", {END, HOME, ENTER}, 0, 0},
      {"Home and Left at the left edge", {HOME, LEFT, ENTER}, 0, 0},
      {"Right until 8 or fewer columns are left", with_rights(END, 50), 992, 0},
      {"Down three times, other keys ignored", {DOWN, 'x', DOWN, 0x3B00, DOWN, ESC}, 0, 24},
      {"PgDn past the bottom shows the bottom rows", {PGDN, ENTER}, 0, 480},
      {"Down then PgDn then Up", {DOWN, PGDN, UP, ENTER}, 0, 480},
      {"PgDn, PgUp", {PGDN, PGUP, ENTER}, 0, 0},
  };
  for (const Case& c : cases) {
    // The viewer runs inside load, so its keys must be waiting beforehand. Each list ends in Enter
    // or Esc, and both close the viewer and keep the part in view.
    for (uint16_t k : c.keys) machine_push_key(k);
    Bytes pixels(PICTURE_BYTES, 0xEE);
    Palette got{};
    EXPECT_TRUE(load("BIG.BMP", pixels.data(), got));
    EXPECT_FALSE(key_waiting()) << c.what << ": the viewer read every key";
    // The pixels handed back are the bare view; the hint line is checked on the screen only.
    EXPECT_TRUE(shows(pixels.data(), view_of(image, w, h, c.view_x, c.view_y))) << c.what;
    EXPECT_TRUE(shows_view_with_hint(view_of(image, w, h, c.view_x, c.view_y), palette)) << c.what;
    EXPECT_TRUE(same_palette(got, palette));
  }
}

// Damaged files load into a work buffer of exactly the display's size with
// guard bytes behind it (in 320 x 200): nothing lands outside it.  A file
// whose pixels cannot be found is refused and changes nothing.
TEST_F(BmpTest, DamagedFilesStayInsideTheDestination) {
  const int w = 100, h = 50;
  Bytes image = noise(static_cast<size_t>(w) * h, 3);
  Palette palette = some_palette(3);
  Bytes good = bmp_file(w, h, image, palette);
  // The file stores the bottom row first, so its first 20 rows are picture rows 30 to 49. With the
  // rest cut off, rows 0 to 29 have to be 0.
  Bytes bottom_rows = view_of(image, w, h, 0, 0);
  for (int y = 0; y < 30; ++y) std::fill_n(bottom_rows.begin() + y * 320, w, 0);
  // Cut inside a row: the columns it gives, then 0 (not the row below's).
  Bytes cut_row = bottom_rows;
  // Row 29 follows next in the file, and 37 bytes of it give its first 37 columns. The display is
  // 320 wide here, hence the offset 29 * 320.
  std::copy_n(image.begin() + 29 * w, 37, cut_row.begin() + 29 * 320);
  Bytes past_end = good;
  // Moves the start of the pixels far behind the end of the file, close to the top of the 32-bit
  // range.
  put32(past_end, 10, 0xFFFFFFF0u);
  Bytes huge_width = good;
  put32(huge_width, 18, 0x7FFFFFFF);
  // Only 2 rows, but each claims 0x7FFFFFFF columns, so sums and products with the width can
  // overflow an int.
  put32(huge_width, 22, 2);
  Bytes negative_width = good;
  put32(negative_width, 18, static_cast<uint32_t>(-100));
  // An empty keys means that the viewer must not open. A null want means that the pixels are not
  // compared, only the guard bytes and the palette.
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<uint16_t> keys;
    bool refused;
    const Bytes* want;  // else the visible picture
  } cases[] = {
      {"rows missing at the end: the top rows stay 0", Bytes(good.begin(), good.begin() + 1078 + 20 * 100), {},
       false, &bottom_rows},
      {"a row cut short: its missing columns are 0", Bytes(good.begin(), good.begin() + 1078 + 20 * 100 + 37), {},
       false, &cut_row},
      {"pixel data past the file's end", past_end, {}, true, nullptr},
      {"a huge width: the viewer, one screen of each row", huge_width, {END, PGDN, RIGHT, ENTER}, false, nullptr},
      {"a negative width", negative_width, {}, true, nullptr},
      {"the palette cut short", Bytes(good.begin(), good.begin() + 100), {}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("bad.bmp", c.bytes);
    // 64000 is 320 x 200; the 4096 bytes behind it are the guard and must still be 0xEE
    // afterwards.
    Bytes buffer(64000 + 4096, 0xEE);
    // The destination is also made the work buffer for this load. The pointer goes back to the
    // work area before the checks, since the vector ends with the round.
    screen.work_buffer = buffer.data();
    Palette old = some_palette(1);
    Palette got = old;
    for (uint16_t k : c.keys) machine_push_key(k);
    // For a case without keys this Esc is the marker that must still be waiting; the loop below
    // the load empties the queue for the next case.
    machine_push_key(ESC);
    EXPECT_EQ(load("BAD.BMP", buffer.data(), got), !c.refused);
    if (c.keys.empty()) {
      EXPECT_TRUE(key_waiting()) << "the viewer took the key";
    }
    while (key_waiting()) read_key();
    screen.work_buffer = screen.work_area;
    if (c.refused) {
      // A refused file must be turned down before the first byte is written, so the whole buffer
      // is checked and not just the guard.
      EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xEE; }));
      EXPECT_TRUE(same_palette(got, old));
      continue;
    }
    if (c.want != nullptr) {
      EXPECT_TRUE(shows(buffer.data(), *c.want));
    }
    EXPECT_TRUE(std::all_of(buffer.begin() + 64000, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(same_palette(got, palette));
  }
}

TEST_F(BmpTest, AFileTooShortForItsSizesChangesNothing) {
  // 19 bytes: the pixel offset 54 + 4 * 256 = 1078, a picture header size of 40, and the first
  // byte of the width, where the file ends.
  put_file("stub.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0, 40, 0, 0, 0, 100});
  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette old = some_palette(2);
  Palette got = old;
  EXPECT_FALSE(load("STUB.BMP", pixels.data(), got));
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0xEE; }));
  EXPECT_TRUE(same_palette(got, old));
}

// A true-colour BMP larger than the screen: the part taken after scrolling
// shows its own colours (the moves in between keep the first palette).
TEST_F(BmpTest, TheViewerOverATrueColourPicture) {
  set_display_mode(MODE_640x480);
  const int w = 1000, h = 600;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * w + x)];
      // At 1000 x 600 v goes no higher than 24 + 19 = 43, and x % 2 doubles the colours to 88 at
      // most, so they fit in 256 palette entries. Red and blue go in steps of 4, so different
      // colours stay different when cut to 6 bits.
      int v = (x / 40 + y / 30) % 200;  // 200 colours, in blocks
      p[0] = static_cast<uint8_t>(4 * (v % 64)), p[1] = static_cast<uint8_t>(4 * (v / 64) + 100), p[2] = static_cast<uint8_t>(x % 2 * 4);
    }
  // 24 bits per pixel need no palette here, so the pixels follow the two headers at 14 + 40 = 54.
  Bytes f(54, 0);
  f[0] = 'B', f[1] = 'M';
  put32(f, 10, 54);
  put32(f, 14, 40);
  put32(f, 18, w);
  put32(f, 22, h);
  f[26] = 1, f[28] = 24;
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  // Writes the rows bottom-up and turns each pixel from red, green, blue into the stored blue,
  // green, red.
  for (int r = h - 1; r >= 0; --r) {
    Bytes row(stride, 0);
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) row[3 * static_cast<size_t>(x) + k] = rgb[3 * (static_cast<size_t>(r) * w + x) + 2 - k];
    f.insert(f.end(), row.begin(), row.end());
  }
  put_file("deep.bmp", f);
  for (uint16_t k : {END, DOWN, DOWN, RIGHT, ENTER}) machine_push_key(k);
  Bytes pixels(PICTURE_BYTES);
  Palette got{};
  ASSERT_TRUE(load("DEEP.BMP", pixels.data(), got));
  EXPECT_FALSE(key_waiting());
  // End gives 640 and Right 8 more, which is 648; two Downs give 16. That is below 600 - 480 =
  // 120, so the view does start at row 16.
  const int vx = 648, vy = 16;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Which index a colour gets is left to the loader, so the test looks up the palette entry
      // and compares colours.
      const uint8_t* e = got.rgb + 3 * pixels[static_cast<size_t>(y) * 640 + x];
      // From x = 352 on the view lies right of the picture, and there the index itself must be 0.
      if (x + vx >= w) {
        ASSERT_EQ(pixels[static_cast<size_t>(y) * 640 + x], 0) << x << "," << y;
        continue;
      }
      const uint8_t* c = &rgb[3 * (static_cast<size_t>(y + vy) * w + x + vx)];
      // The source has 8 bits a channel and the palette 6, hence the shift.
      ASSERT_EQ(e[0], c[0] >> 2) << x << "," << y;
      ASSERT_EQ(e[1], c[1] >> 2) << x << "," << y;
      ASSERT_EQ(e[2], c[2] >> 2) << x << "," << y;
    }
}

// The scrolling view over an RLE8 picture: the part taken is the picture's,
// as for an uncompressed one.
TEST_F(BmpTest, TheViewerOverARunLengthPicture) {
  set_display_mode(MODE_640x480);
  const int w = 1000, h = 600;
  Bytes image(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x / 7 + y / 5) % 251 + 1);
  Palette palette = some_palette(5);
  // Borrows the headers and the palette from a 1 x 1 file. The resize drops its one row, and the
  // real sizes are put in afterwards.
  Bytes f = bmp_file(1, 1, Bytes(1, 0), palette);
  f.resize(1078);
  put32(f, 18, w);
  put32(f, 22, h);
  put32(f, 30, 1);  // RLE8
  for (int r = 0; r < h; ++r) {
    const uint8_t* row = &image[static_cast<size_t>(h - 1 - r) * w];
    for (int x = 0; x < w;) {
      // A run is a count and a value. The count is one byte, so it stops at 255, and n starts at 1
      // because a count of 0 introduces an escape code. The runs here are 7 pixels, with 6 left
      // for the last one of a row.
      int n = 1;
      while (x + n < w && n < 255 && row[x + n] == row[x]) ++n;
      f.insert(f.end(), {static_cast<uint8_t>(n), row[x]});
      x += n;
    }
    // 0, 0 ends a row and, after the last one, 0, 1 ends the picture. Rows have no padding to 4
    // bytes here.
    f.insert(f.end(), {0, 0});
  }
  f.insert(f.end(), {0, 1});
  put_file("runs.bmp", f);
  for (uint16_t k : {END, DOWN, PGDN, LEFT, ENTER}) machine_push_key(k);
  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette got{};
  ASSERT_TRUE(load("RUNS.BMP", pixels.data(), got));
  EXPECT_FALSE(key_waiting());
  // End and Left give 640 - 8 = 632. Down and PgDn give 488, past the last possible start, so the
  // view is the bottom 480 rows, from 600 - 480 = 120.
  EXPECT_TRUE(shows(pixels.data(), view_of(image, w, h, 632, 120)));
  EXPECT_TRUE(same_palette(got, palette));
}
