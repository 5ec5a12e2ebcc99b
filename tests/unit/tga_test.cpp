// TGA reading: the palette built from the colours in the order they first
// occur, with black at 0 and every colour past 255 others black too; rows of
// the file's width; the 320/640 re-layout; files that claim more than they
// hold or more than the destination takes.
#include <gtest/gtest.h>
#include "picture_file_fixture.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "files/picture.h"
#include "machine/frontend.h"
#include "state/workspace.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;  // 8-bit red, green, blue

using TgaTest = PictureFileTest;

// An uncompressed 24-bit Targa: the 18-byte header (image type 2, 24 bits)
// and the colours row by row as blue, green, red.
Bytes encode_tga(int w, int h, const std::vector<Rgb>& colours) {
  Bytes f(18, 0);
  f[2] = 2;
  f[12] = static_cast<uint8_t>(w), f[13] = static_cast<uint8_t>(w >> 8);
  f[14] = static_cast<uint8_t>(h), f[15] = static_cast<uint8_t>(h >> 8);
  f[16] = 24;
  for (const Rgb& c : colours) f.insert(f.end(), {c[2], c[1], c[0]});
  return f;
}

// What the reader must make of the colours: 6-bit entries in the order of
// first occurrence after black, black and overflow at 0.
struct Expected {
  Bytes pixels;
  Palette palette{};
};
Expected expected_for(const std::vector<Rgb>& colours) {
  Expected e;
  std::map<Rgb, uint8_t> index{{Rgb{0, 0, 0}, 0}};
  int next = 1;
  for (const Rgb& c : colours) {
    Rgb six{static_cast<uint8_t>(c[0] >> 2), static_cast<uint8_t>(c[1] >> 2),
            static_cast<uint8_t>(c[2] >> 2)};
    auto found = index.find(six);
    if (found == index.end()) {
      uint8_t i = next < 256 ? static_cast<uint8_t>(next++) : 0;
      if (i != 0) std::memcpy(e.palette.rgb + 3 * i, six.data(), 3);
      found = index.emplace(six, i).first;
    }
    e.pixels.push_back(found->second);
  }
  return e;
}

// Three colours in bands, black among them.
std::vector<Rgb> three_colours(int w, int h) {
  const Rgb colours[3] = {{200, 40, 8}, {0, 0, 0}, {16, 252, 128}};
  std::vector<Rgb> c;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.push_back(colours[(x / 7 + y / 3) % 3]);
  return c;
}

// Distinct non-black colours in a diagonal, each at most count of them.
std::vector<Rgb> many_colours(int w, int h, int count) {
  std::vector<Rgb> c;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = (x + 3 * y) % count;
      c.push_back({static_cast<uint8_t>(4 * (v % 64)), static_cast<uint8_t>(4 * (v / 64)), 4});
    }
  return c;
}

Bytes marked(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + i / 251 + 1);
  return b;
}

bool same(const uint8_t* a, const uint8_t* b, size_t n) { return std::memcmp(a, b, n) == 0; }
}  // namespace

TEST_F(TgaTest, ThreeColoursTakeEntriesOneAndTwo) {
  std::vector<Rgb> colours = three_colours(320, 200);
  put_file("THREE.TGA", encode_tga(320, 200, colours));
  Bytes pixels = marked(PICTURE_BYTES);
  Palette palette;
  std::memset(palette.rgb, 7, sizeof palette.rgb);
  ASSERT_TRUE(load("three.tga", pixels.data(), palette));

  const uint8_t first[3] = {50, 10, 2}, second[3] = {4, 63, 32};
  EXPECT_TRUE(same(palette.rgb + 3, first, 3));
  EXPECT_TRUE(same(palette.rgb + 6, second, 3));
  EXPECT_TRUE(std::all_of(palette.rgb + 9, palette.rgb + 768, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(palette.rgb, palette.rgb + 3, [](uint8_t b) { return b == 0; }));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      int want = (x / 7 + y / 3) % 3 == 0 ? 1 : (x / 7 + y / 3) % 3 == 1 ? 0 : 2;
      ASSERT_EQ(pixels[static_cast<size_t>(y) * 320 + x], want) << x << "," << y;
    }
  Bytes rest = marked(PICTURE_BYTES);
  EXPECT_TRUE(same(pixels.data() + 64000, rest.data() + 64000, PICTURE_BYTES - 64000));
}

TEST_F(TgaTest, LowBitsDoNotMakeANewColour) {
  std::vector<Rgb> colours = {{200, 100, 40}, {203, 103, 43}, {204, 100, 40}, {3, 2, 1}};
  put_file("NEAR.TGA", encode_tga(4, 1, colours));
  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette palette;
  load("NEAR.TGA", pixels.data(), palette);
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 5), (Bytes{1, 1, 2, 0, 0xEE}));
}

// The first 255 colours besides black fill entries 1-255; later ones are 0.
TEST_F(TgaTest, ColoursPastTheLastEntryBecomeBlack) {
  std::vector<Rgb> colours = many_colours(320, 200, 300);
  put_file("MANY.TGA", encode_tga(320, 200, colours));
  Bytes pixels(PICTURE_BYTES);
  Palette palette;
  load("MANY.TGA", pixels.data(), palette);
  Expected e = expected_for(colours);
  EXPECT_TRUE(same(pixels.data(), e.pixels.data(), 64000));
  EXPECT_TRUE(same(palette.rgb, e.palette.rgb, 768));
  EXPECT_EQ(pixels[299], 0) << "the 300th colour";
  EXPECT_EQ(pixels[255], 0) << "the 256th colour";
  EXPECT_EQ(pixels[254], 255) << "the 255th colour";
}

// Width bytes per row whatever the display width; 320 and 640 are re-laid.
TEST_F(TgaTest, LayoutInEveryDisplay) {
  struct Case {
    int display_w, display_h, w, h;
  };
  const Case cases[] = {
      {320, 200, 320, 200}, {320, 200, 100, 30}, {640, 480, 640, 480},
      {640, 400, 100, 30},  {640, 480, 320, 200}, {640, 400, 320, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.display_w << "x" << c.display_h);
    set_geometry(c.display_w, c.display_h);
    std::vector<Rgb> colours = many_colours(c.w, c.h, 200);
    put_file("PIC.TGA", encode_tga(c.w, c.h, colours));
    Bytes before = marked(PICTURE_BYTES);
    Bytes pixels = before;
    Palette palette;
    load("PIC.TGA", pixels.data(), palette);
    Expected e = expected_for(colours);
    size_t n = e.pixels.size();
    if (c.w == 320 && c.display_w == 640) {
      for (size_t y = 0; y < 200; ++y) {
        ASSERT_TRUE(same(&pixels[y * 640], &e.pixels[y * 320], 320)) << "left half, row " << y;
        ASSERT_TRUE(same(&pixels[y * 640 + 320], &before[64000 + y * 320], 320)) << "right half, row " << y;
      }
      EXPECT_TRUE(std::all_of(&pixels[128000], &pixels[153600], [](uint8_t b) { return b == 0; }));
      EXPECT_TRUE(same(&pixels[153600], &before[153600], PICTURE_BYTES - 153600));
    } else {
      EXPECT_TRUE(same(pixels.data(), e.pixels.data(), n));
      EXPECT_TRUE(same(&pixels[n], &before[n], PICTURE_BYTES - n));
    }
    EXPECT_TRUE(same(palette.rgb, e.palette.rgb, 768));
  }
}

// In 320 x 200 a 640-wide picture shows its left half, in the slot and in the
// work buffer, which holds only the display's bytes.
TEST_F(TgaTest, WidePictureInTheLowDisplay) {
  std::vector<Rgb> colours = many_colours(640, 480, 250);
  put_file("WIDE.TGA", encode_tga(640, 480, colours));
  Expected e = expected_for(colours);

  Bytes slot(PICTURE_BYTES);
  Palette palette;
  load("WIDE.TGA", slot.data(), palette);
  Bytes work(64000 + 64, 0xEE);
  screen.work_area = screen.work_buffer = work.data();
  load("WIDE.TGA", work.data(), palette);
  screen.work_area = screen.work_buffer = nullptr;

  for (size_t y = 0; y < 200; ++y) {
    ASSERT_TRUE(same(&slot[y * 320], &e.pixels[y * 640], 320)) << "row " << y;
    ASSERT_TRUE(same(&slot[64000 + y * 320], &e.pixels[y * 640 + 320], 320)) << "row " << y;
    ASSERT_TRUE(same(&work[y * 320], &e.pixels[y * 640], 320)) << "row " << y;
  }
  EXPECT_TRUE(std::all_of(work.begin() + 64000, work.end(), [](uint8_t b) { return b == 0xEE; }));
}

// The header's sizes against the data there and the destination's room: the
// pixels stop at whichever ends first, a pixel cut short is not written, and
// the rest of the destination keeps its bytes.
TEST_F(TgaTest, DamagedFilesStayInsideTheirBuffers) {
  struct Case {
    const char* what;
    int w, h;
    size_t stored;       // whole pixels in the file
    size_t extra_bytes;  // a cut-off pixel's bytes after them
    size_t written;
  };
  const Case cases[] = {
      {"claims far more than it holds", 4000, 4000, 1000, 2, 1000},
      {"rows cut short", 320, 200, 64000 - 321, 1, 64000 - 321},
      {"larger than the largest picture", 1000, 400, 400000, 0, PICTURE_BYTES},
      {"no pixels", 65535, 65535, 0, 0, 0},
      {"zero width", 0, 5000, 50, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Rgb> colours = many_colours(1000, 400, 255);
    colours.resize(c.stored);
    Bytes f = encode_tga(c.w, c.h, colours);
    f.insert(f.end(), c.extra_bytes, 0x55);
    put_file("BAD.TGA", f);
    Bytes before = marked(PICTURE_BYTES + 64);
    Bytes pixels = before;
    Palette palette;
    ASSERT_TRUE(load("BAD.TGA", pixels.data(), palette));
    Expected e = expected_for(colours);
    EXPECT_TRUE(same(pixels.data(), e.pixels.data(), c.written));
    EXPECT_TRUE(same(&pixels[c.written], &before[c.written], pixels.size() - c.written));
  }
}

TEST_F(TgaTest, FileShorterThanItsHeaderClearsOnlyThePalette) {
  put_file("TINY.TGA", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 1});
  Bytes pixels = marked(PICTURE_BYTES);
  Palette palette;
  std::memset(palette.rgb, 9, sizeof palette.rgb);
  EXPECT_TRUE(load("TINY.TGA", pixels.data(), palette));
  EXPECT_EQ(pixels, marked(PICTURE_BYTES));
  EXPECT_TRUE(std::all_of(palette.rgb, palette.rgb + 768, [](uint8_t b) { return b == 0; }));
}
