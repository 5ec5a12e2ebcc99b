// PI1 reading: the 16 colours scaled from 3 to 6 bits, the four interleaved
// planes of every 16-pixel group, the picture in the low display and re-laid
// in the 640-wide ones, and files cut short.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "machine/frontend/frontend.h"
#include "picture_file_fixture.h"
#include "state/workspace.h"

namespace {
using Bytes = std::vector<uint8_t>;

using Pi1Test = PictureFileTest;

// Resolution word 0, the 16 colour words, then per 16 pixels one word per
// plane, plane 0 first, the leftmost pixel in bit 15.
Bytes encode_pi1(const uint16_t (&colours)[16], const Bytes& pixels) {
  Bytes f{0, 0};
  for (uint16_t c : colours) f.insert(f.end(), {uint8_t(c >> 8), uint8_t(c)});
  for (size_t g = 0; g < 4000; ++g)
    for (int p = 0; p < 4; ++p) {
      uint16_t word = 0;
      for (int i = 0; i < 16; ++i) word = static_cast<uint16_t>(word << 1 | (pixels[g * 16 + i] >> p & 1));
      f.insert(f.end(), {uint8_t(word >> 8), uint8_t(word)});
    }
  return f;
}

const uint16_t colours[16] = {0x000, 0x777, 0x700, 0x070, 0x007, 0x123, 0x456, 0x765,
                              0x001, 0x010, 0x100, 0x246, 0x531, 0x707, 0x077, 0x770};

Bytes picture() {
  Bytes p(64000);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) p[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>((x / 5 + y * 3 + x * y) % 16);
  return p;
}

Bytes marked(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + i / 251 + 1);
  return b;
}

Palette some_palette() {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>(i % 59);
  return p;
}

bool same(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }
}  // namespace

TEST_F(Pi1Test, ColoursScaleToSixBits) {
  put_file("COLOURS.PI1", encode_pi1(colours, picture()));
  Bytes pixels(PICTURE_BYTES);
  Palette palette = some_palette();
  load("COLOURS.PI1", pixels.data(), palette);
  const uint8_t want[16][3] = {{0, 0, 0},    {63, 63, 63}, {63, 0, 0},   {0, 63, 0},
                               {0, 0, 63},   {9, 18, 27},  {36, 45, 54}, {63, 54, 45},
                               {0, 0, 9},    {0, 9, 0},    {9, 0, 0},    {18, 36, 54},
                               {45, 27, 9},  {63, 0, 63},  {0, 63, 63},  {63, 63, 0}};
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(same(palette.rgb + 3 * i, want[i], 3)) << "entry " << i;
  EXPECT_TRUE(same(palette.rgb + 48, some_palette().rgb + 48, 768 - 48));
}

// Only the low three bits of each component are colour.
TEST_F(Pi1Test, ColourWordBitsOutsideTheComponentsAreIgnored) {
  uint16_t noisy[16] = {0xF888, 0x0FFF};
  put_file("NOISY.PI1", encode_pi1(noisy, picture()));
  Bytes pixels(PICTURE_BYTES);
  Palette palette = some_palette();
  load("NOISY.PI1", pixels.data(), palette);
  const uint8_t black[3] = {0, 0, 0}, white[3] = {63, 63, 63};
  EXPECT_TRUE(same(palette.rgb, black, 3));
  EXPECT_TRUE(same(palette.rgb + 3, white, 3));
}

// 320 x 200 as it is in the low display, in the slot and in the work buffer;
// in the 640-wide displays the left half of the top 200 rows.
TEST_F(Pi1Test, PictureInEveryDisplay) {
  Bytes pic = picture();
  put_file("PIC.PI1", encode_pi1(colours, pic));
  const int geometries[3][2] = {{320, 200}, {640, 400}, {640, 480}};
  for (const auto& g : geometries) {
    SCOPED_TRACE(g[0] * 1000 + g[1]);
    set_geometry(g[0], g[1]);
    Bytes before = marked(PICTURE_BYTES);
    Bytes pixels = before;
    Palette palette;
    ASSERT_TRUE(load("PIC.PI1", pixels.data(), palette));
    if (g[0] == 320) {
      ASSERT_TRUE(same(pixels.data(), pic.data(), 64000));
      EXPECT_TRUE(std::all_of(&pixels[64000], pixels.data() + PICTURE_BYTES, [](uint8_t b) { return b == 0; }));
      Bytes work = marked(64000 + 64);
      screen.work_area = screen.work_buffer = work.data();
      load("PIC.PI1", work.data(), palette);
      screen.work_area = screen.work_buffer = nullptr;
      EXPECT_TRUE(same(work.data(), pic.data(), 64000));
      EXPECT_TRUE(same(&work[64000], &marked(64064)[64000], 64));
    } else {
      for (size_t y = 0; y < 200; ++y) {
        ASSERT_TRUE(same(&pixels[y * 640], &pic[y * 320], 320)) << "row " << y;
        ASSERT_TRUE(std::all_of(&pixels[y * 640 + 320], &pixels[y * 640 + 640], [](uint8_t b) { return b == 0; }))
            << "row " << y;
      }
      EXPECT_TRUE(std::all_of(&pixels[128000], pixels.data() + PICTURE_BYTES, [](uint8_t b) { return b == 0; }));
    }
  }
}

// A file cut short gives the colours and the whole groups it holds; the rest
// of the palette stays as it was and the rest of the pixels is cleared.  One
// without a whole group changes nothing.
TEST_F(Pi1Test, FileCutShort) {
  Bytes pic = picture();
  Bytes whole = encode_pi1(colours, pic);
  struct Case {
    size_t bytes;
    int colours;
    size_t pixels;
  };
  const Case cases[] = {{0, 0, 0}, {11, 4, 0}, {34, 16, 0}, {34 + 8 * 100 + 7, 16, 1600},
                        {whole.size() - 1, 16, 64000 - 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    put_file("CUT.PI1", Bytes(whole.begin(), whole.begin() + static_cast<long>(c.bytes)));
    Bytes pixels = marked(PICTURE_BYTES);
    Palette palette = some_palette();
    ASSERT_EQ(load("CUT.PI1", pixels.data(), palette), c.pixels > 0);
    if (c.pixels == 0) {
      EXPECT_EQ(pixels, marked(PICTURE_BYTES));
      EXPECT_TRUE(same(palette.rgb, some_palette().rgb, 768));
      continue;
    }
    Palette full = some_palette();
    put_file("FULL.PI1", whole);
    Bytes ignored(PICTURE_BYTES);
    load("FULL.PI1", ignored.data(), full);
    size_t n = static_cast<size_t>(3 * c.colours);
    EXPECT_TRUE(same(palette.rgb, full.rgb, n));
    EXPECT_TRUE(same(palette.rgb + n, some_palette().rgb + n, 768 - n));
    EXPECT_TRUE(same(pixels.data(), pic.data(), c.pixels));
    EXPECT_TRUE(std::all_of(&pixels[c.pixels], pixels.data() + PICTURE_BYTES, [](uint8_t b) { return b == 0; }));
  }
}
