// GIF and PNG reading beyond what the fixtures show: pictures whose sizes
// would take long to decode (interlaced ones of more than 2^26 pixels are
// refused at once), alpha over black,
// and the PNG writer's file read back: 8-bit indexed, the palette scaled as
// (c << 2) | (c >> 4).
#include <gtest/gtest.h>
#include <zlib.h>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "picture_file_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;
using GifPngTest = PictureFileTest;

void put_be32(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void png_chunk(Bytes& f, const char* type, const Bytes& data) {
  put_be32(f, static_cast<uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  f.insert(f.end(), typed.begin(), typed.end());
  put_be32(f, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG of 8-bit samples: colour type 2 (RGB), 4 (grey+alpha) or 6 (RGBA).
Bytes png_file(uint32_t w, uint32_t h, int colour_type, bool interlaced, const Bytes& raw_rows) {
  Bytes f{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  put_be32(ihdr, w);
  put_be32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(colour_type), 0, 0, static_cast<uint8_t>(interlaced)});
  png_chunk(f, "IHDR", ihdr);
  uLongf n = compressBound(static_cast<uLong>(raw_rows.size()));
  Bytes z(n);
  compress(z.data(), &n, raw_rows.data(), static_cast<uLong>(raw_rows.size()));
  z.resize(n);
  png_chunk(f, "IDAT", z);
  png_chunk(f, "IEND", {});
  return f;
}

// A GIF89a whose one image claims w x h, with a 2-colour table and a few
// LZW codes of data.
Bytes gif_file(int w, int h, bool interlaced) {
  Bytes f{'G', 'I', 'F', '8', '9', 'a'};
  auto le16 = [&f](int v) { f.push_back(static_cast<uint8_t>(v)), f.push_back(static_cast<uint8_t>(v >> 8)); };
  le16(w), le16(h);
  f.insert(f.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // a global table of 2
  f.push_back(',');
  le16(0), le16(0), le16(w), le16(h);
  f.push_back(interlaced ? 0x40 : 0);
  f.insert(f.end(), {2, 4, 0x84, 0x8F, 0xA9, 0x01, 0});  // code size 2, a block of 4 bytes
  f.push_back(';');
  return f;
}

double seconds_for(const auto& load) {
  auto t0 = std::chrono::steady_clock::now();
  load();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

TEST_F(GifPngTest, PicturesTooLongToDecodeAreRefusedAtOnce) {
  set_geometry(640, 480);
  struct Case {
    const char* name;
    Bytes file;
    bool loaded;
  };
  const Case cases[] = {
      {"HUGE.GIF", gif_file(65535, 65535, true), false},
      {"HUGE.PNG", png_file(65535, 65535, 2, true, Bytes(1000, 0)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put_file(c.name, c.file);
    Bytes pixels(PICTURE_BYTES, 0xEE);
    Palette palette{};
    bool loaded = true;
    EXPECT_LT(seconds_for([&] { loaded = load(c.name, pixels.data(), palette); }), 2.0);
    EXPECT_EQ(loaded, c.loaded) << picture_messages.last;
    if (!c.loaded) {
      EXPECT_NE(std::string(picture_messages.last).find("is too large"), std::string::npos);
    }
  }
}

// Grey+alpha and RGBA pixels are shown over black: c * a / 255, rounded.
TEST_F(GifPngTest, AlphaIsShownOverBlack) {
  const Bytes rgba_rows{0, 200, 100, 40, 255, 200, 100, 40, 128, 200, 100, 40, 0};
  put_file("RGBA.PNG", png_file(3, 1, 6, false, rgba_rows));
  Bytes pixels(PICTURE_BYTES);
  Palette palette{};
  ASSERT_TRUE(load("RGBA.PNG", pixels.data(), palette)) << picture_messages.last;
  auto colour = [&](int x) {
    const uint8_t* e = palette.rgb + 3 * pixels[static_cast<size_t>(x)];
    return std::vector<int>{e[0], e[1], e[2]};
  };
  EXPECT_EQ(colour(0), (std::vector<int>{200 >> 2, 100 >> 2, 40 >> 2}));
  EXPECT_EQ(colour(1), (std::vector<int>{(200 * 128 + 127) / 255 >> 2, (100 * 128 + 127) / 255 >> 2, (40 * 128 + 127) / 255 >> 2}));
  EXPECT_EQ(colour(2), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(pixels[2], 0) << "transparent is black, entry 0";

  put_file("GA.PNG", png_file(2, 1, 4, false, Bytes{0, 200, 255, 200, 64}));
  ASSERT_TRUE(load("GA.PNG", pixels.data(), palette));
  EXPECT_EQ(pixels[0], 200);
  EXPECT_EQ(pixels[1], (200 * 64 + 127) / 255);
  EXPECT_EQ(palette.rgb[3 * 200], 200 >> 2) << "a grey ramp";
}

// The writer's PNG: 8-bit indexed, 256 entries scaled to 8 bits, the
// display's size; read back it is the picture.
TEST_F(GifPngTest, TheWrittenPngIsIndexedAndReadsBack) {
  set_geometry(320, 200);
  Bytes image(64000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 320);
  Palette palette;
  for (int i = 0; i < 768; ++i) palette.rgb[i] = static_cast<uint8_t>(i * 5 % 64);
  save("OUT.PNG", image.data(), palette);
  Bytes f = file("out.png");
  ASSERT_GT(f.size(), 33u);
  EXPECT_EQ(Bytes(f.begin() + 12, f.begin() + 16), (Bytes{'I', 'H', 'D', 'R'}));
  EXPECT_EQ(f[24], 8) << "bit depth";
  EXPECT_EQ(f[25], 3) << "indexed";
  std::string text(f.begin(), f.end());
  size_t plte = text.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  EXPECT_EQ(f[plte - 1], 0) << "768 bytes";
  EXPECT_EQ(f[plte - 2], 3);
  for (int i = 0; i < 768; ++i) {
    uint8_t c = palette.rgb[i];
    ASSERT_EQ(f[plte + 4 + static_cast<size_t>(i)], static_cast<uint8_t>(c << 2 | c >> 4)) << i;
  }
  Bytes back(PICTURE_BYTES, 0xEE);
  Palette read{};
  ASSERT_TRUE(load("OUT.PNG", back.data(), read));
  EXPECT_TRUE(std::equal(image.begin(), image.end(), back.begin()));
  EXPECT_EQ(0, std::memcmp(read.rgb, palette.rgb, 768));
  save("OUT.PNG.BAK", image.data(), palette);
  EXPECT_EQ(file("out.png.bak").size(), 64000u + 768u) << "only a name ending in .PNG is written as PNG";
}
