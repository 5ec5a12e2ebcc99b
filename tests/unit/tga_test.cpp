// TGA reading: every image type the reader takes (colour-mapped, true colour,
// grey; plain and run-length) in all four orders of rows and columns, with
// image IDs and colour maps to pass over; the palette of a true-colour
// picture (black at 0, the others in the order of the rows, exactly up to
// 255 of them, from the quantizer beyond); the placement on the display's
// rows; refusals that change nothing and files cut short.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "picture_file_fixture.h"
#include "placement_model.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;  // 8-bit red, green, blue

using TgaTest = PictureFileTest;

enum Order { BOTTOM_UP = 0x00, TOP_DOWN = 0x20, RIGHT_TO_LEFT = 0x10 };

// The test's own Targa writer.  Pixels are given top-left first; they are
// stored in the order the descriptor says, as run-length packets when
// `packets` (repeats of equal pixels, literals otherwise, running over row
// ends), after an image ID and a colour map as asked.
struct Tga {
  int type = 2, bits = 24, descriptor = TOP_DOWN;
  int w = 0, h = 0;
  std::string id;
  int map_first = 0, map_bits = 24;
  std::vector<Rgb> map;           // written whenever not empty
  std::vector<Rgb> colours;       // true colour
  Bytes values;                   // indices or grey
};

void put_colour(Bytes& f, const Rgb& c, int bits) {
  if (bits == 15 || bits == 16) {
    int v = (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3;
    f.insert(f.end(), {uint8_t(v), uint8_t(v >> 8)});
  } else {
    f.insert(f.end(), {c[2], c[1], c[0]});
    if (bits == 32) f.push_back(0x80);
  }
}

Bytes encode(const Tga& t) {
  Bytes f(18, 0);
  f[0] = static_cast<uint8_t>(t.id.size());
  f[1] = t.map.empty() ? 0 : 1;
  f[2] = static_cast<uint8_t>(t.type);
  f[3] = static_cast<uint8_t>(t.map_first), f[4] = static_cast<uint8_t>(t.map_first >> 8);
  f[5] = static_cast<uint8_t>(t.map.size()), f[6] = static_cast<uint8_t>(t.map.size() >> 8);
  f[7] = static_cast<uint8_t>(t.map.empty() ? 0 : t.map_bits);
  f[12] = static_cast<uint8_t>(t.w), f[13] = static_cast<uint8_t>(t.w >> 8);
  f[14] = static_cast<uint8_t>(t.h), f[15] = static_cast<uint8_t>(t.h >> 8);
  f[16] = static_cast<uint8_t>(t.bits);
  f[17] = static_cast<uint8_t>(t.descriptor);
  for (char ch : t.id) f.push_back(static_cast<uint8_t>(ch));
  for (const Rgb& c : t.map) put_colour(f, c, t.map_bits);
  // The pixels in stored order, each as its bytes.
  std::vector<Bytes> stored;
  for (int r = 0; r < t.h; ++r) {
    int y = t.descriptor & TOP_DOWN ? r : t.h - 1 - r;
    for (int k = 0; k < t.w; ++k) {
      int x = t.descriptor & RIGHT_TO_LEFT ? t.w - 1 - k : k;
      size_t i = static_cast<size_t>(y) * t.w + x;
      Bytes p;
      if ((t.type & 7) == 2) {
        put_colour(p, t.colours[i], t.bits);
      } else {
        p.push_back(t.values[i]);
        if (t.bits == 16) p.push_back(0xFF);
      }
      stored.push_back(p);
    }
  }
  if (t.type < 8) {
    for (const Bytes& p : stored) f.insert(f.end(), p.begin(), p.end());
    return f;
  }
  for (size_t i = 0; i < stored.size();) {
    size_t n = 1;
    while (i + n < stored.size() && n < 128 && stored[i + n] == stored[i]) ++n;
    if (n > 1) {
      f.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
      f.insert(f.end(), stored[i].begin(), stored[i].end());
    } else {
      while (i + n < stored.size() && n < 128 && stored[i + n] != stored[i + n - 1]) ++n;
      f.push_back(static_cast<uint8_t>(n - 1));
      for (size_t k = 0; k < n; ++k) f.insert(f.end(), stored[i + k].begin(), stored[i + k].end());
    }
    i += n;
  }
  return f;
}

// The reading of the first colour-assignment rule: 6-bit entries in the
// order of first occurrence, top row first, black at 0.
struct Expected {
  Bytes pixels;
  Palette palette{};
};
Expected exact_for(const std::vector<Rgb>& colours) {
  Expected e;
  std::map<Rgb, uint8_t> index{{Rgb{0, 0, 0}, 0}};
  int next = 1;
  for (const Rgb& c : colours) {
    Rgb six{static_cast<uint8_t>(c[0] >> 2), static_cast<uint8_t>(c[1] >> 2), static_cast<uint8_t>(c[2] >> 2)};
    auto found = index.find(six);
    if (found == index.end()) {
      uint8_t i = static_cast<uint8_t>(next++);
      std::memcpy(e.palette.rgb + 3 * i, six.data(), 3);
      found = index.emplace(six, i).first;
    }
    e.pixels.push_back(found->second);
  }
  return e;
}

// Colours in bands with black among them; at most `count` different ones.
std::vector<Rgb> bands(int w, int h, int count) {
  std::vector<Rgb> c;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = (x / 3 + 5 * y) % count;
      c.push_back(v == 0 ? Rgb{0, 0, 0} : Rgb{uint8_t(4 * (v % 64)), uint8_t(4 * (v / 64)), uint8_t(200 - v % 50)});
    }
  return c;
}

Bytes marked(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + i / 251 + 1);
  return b;
}

Palette some_palette() {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>(i * 7 % 64);
  return p;
}

bool same(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

Rgb colour_of(const Palette& p, uint8_t i) { return {p.rgb[3 * i], p.rgb[3 * i + 1], p.rgb[3 * i + 2]}; }
Rgb six(const Rgb& c) { return {uint8_t(c[0] >> 2), uint8_t(c[1] >> 2), uint8_t(c[2] >> 2)}; }
Rgb five_bit(const Rgb& c) {
  auto f = [](uint8_t v) { int x = v >> 3; return static_cast<uint8_t>(x << 3 | x >> 2); };
  return {f(c[0]), f(c[1]), f(c[2])};
}
}  // namespace

// Every order and encoding of a true-colour picture loads as the picture:
// each pixel's colour through the palette, and the exact palette's order.
TEST_F(TgaTest, TrueColourInEveryOrderAndEncoding) {
  struct Case {
    int type, bits, descriptor;
    std::string id;
    bool map;  // a colour map the image does not use
  };
  const Case cases[] = {
      {2, 24, TOP_DOWN, "", false},           {2, 24, BOTTOM_UP, "", false},
      {2, 24, BOTTOM_UP | RIGHT_TO_LEFT, "", false}, {2, 24, TOP_DOWN | RIGHT_TO_LEFT, "", false},
      {2, 32, BOTTOM_UP, "netpbm-name", false}, {10, 24, BOTTOM_UP, "", false},
      {10, 32, TOP_DOWN, "id", true},         {2, 16, BOTTOM_UP, "", false},
      {10, 15, BOTTOM_UP | RIGHT_TO_LEFT, "", true},
  };
  std::vector<Rgb> colours = bands(37, 23, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.bits << " bits, descriptor " << c.descriptor);
    Tga t;
    t.type = c.type, t.bits = c.bits, t.descriptor = c.descriptor, t.w = 37, t.h = 23, t.id = c.id;
    t.colours = colours;
    if (c.map) t.map = {{1, 2, 3}, {4, 5, 6}};
    put_file("PIC.TGA", encode(t));
    Bytes pixels = marked(PICTURE_BYTES);
    Palette palette = some_palette();
    ASSERT_TRUE(load("PIC.TGA", pixels.data(), palette)) << picture_messages.last;
    std::vector<Rgb> shown = colours;
    if (c.bits <= 16) std::transform(shown.begin(), shown.end(), shown.begin(), five_bit);
    Expected e = exact_for(shown);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(pixels[static_cast<size_t>(y) * 320 + x], e.pixels[static_cast<size_t>(y) * 37 + x]) << x << "," << y;
    EXPECT_TRUE(same(palette.rgb, e.palette.rgb, 768));
  }
}

// Colour-mapped and grey pictures keep their values as indices; the map's
// entries go to their own numbers (from the map's first entry on) and every
// other entry is black; grey pictures take a grey ramp.
TEST_F(TgaTest, ColourMappedAndGreyKeepTheirValues) {
  Bytes values(37 * 23);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(10 + (i * 7 + i / 37) % 12);
  std::vector<Rgb> map;
  for (int i = 0; i < 12; ++i) map.push_back({uint8_t(20 * i), uint8_t(255 - 9 * i), uint8_t(i * i)});
  struct Case {
    int type, bits, descriptor, map_bits;
  };
  const Case cases[] = {{1, 8, BOTTOM_UP, 24}, {9, 8, BOTTOM_UP, 24},  {1, 8, TOP_DOWN, 32},
                        {9, 8, BOTTOM_UP | RIGHT_TO_LEFT, 16}, {9, 8, BOTTOM_UP, 15},
                        {3, 8, BOTTOM_UP, 0},  {11, 8, TOP_DOWN, 0}, {3, 16, BOTTOM_UP, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", map of " << c.map_bits << " bits");
    Tga t;
    t.type = c.type, t.bits = c.bits, t.descriptor = c.descriptor, t.w = 37, t.h = 23;
    t.values = values;
    if (c.map_bits != 0) t.map = map, t.map_first = 10, t.map_bits = c.map_bits;
    put_file("MAP.TGA", encode(t));
    Bytes pixels = marked(PICTURE_BYTES);
    Palette palette = some_palette();
    ASSERT_TRUE(load("MAP.TGA", pixels.data(), palette)) << picture_messages.last;
    for (int y = 0; y < 23; ++y) ASSERT_TRUE(same(&pixels[static_cast<size_t>(y) * 320], &values[static_cast<size_t>(y) * 37], 37)) << y;
    for (int i = 0; i < 256; ++i) {
      Rgb want{};
      if (c.map_bits == 0) {
        want = {uint8_t(i >> 2), uint8_t(i >> 2), uint8_t(i >> 2)};
      } else if (i >= 10 && i < 22) {
        want = six(c.map_bits <= 16 ? five_bit(map[static_cast<size_t>(i - 10)]) : map[static_cast<size_t>(i - 10)]);
      }
      ASSERT_EQ(colour_of(palette, static_cast<uint8_t>(i)), want) << "entry " << i;
    }
  }
}

// Run-length packets that run over the end of a row, and a row that ends
// inside a repeat.
TEST_F(TgaTest, PacketsRunOverRowEnds) {
  Bytes f = encode(Tga{9, 8, TOP_DOWN, 5, 3, "", 0, 24, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}}, {}, Bytes(15, 0)});
  f.resize(18 + 9);
  // 7 times 1, then a literal of 1 2 1 2 2 1 2 2: rows 1 1 1 1 1 / 1 1 1 2 1 / 2 2 1 2 2.
  f.insert(f.end(), {0x86, 1, 0x07, 1, 2, 1, 2, 2, 1, 2, 2});
  put_file("RUNS.TGA", f);
  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette palette;
  ASSERT_TRUE(load("RUNS.TGA", pixels.data(), palette));
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 5), (Bytes{1, 1, 1, 1, 1}));
  EXPECT_EQ(Bytes(pixels.begin() + 320, pixels.begin() + 325), (Bytes{1, 1, 1, 2, 1}));
  EXPECT_EQ(Bytes(pixels.begin() + 640, pixels.begin() + 645), (Bytes{2, 2, 1, 2, 2}));
}

// Colours that differ only in their two low bits share one entry.
TEST_F(TgaTest, LowBitsDoNotMakeANewColour) {
  Tga t{2, 24, TOP_DOWN, 4, 1, "", 0, 24, {}, {{200, 100, 40}, {203, 103, 43}, {204, 100, 40}, {3, 2, 1}}, {}};
  put_file("NEAR.TGA", encode(t));
  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette palette;
  load("NEAR.TGA", pixels.data(), palette);
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 5), (Bytes{1, 1, 2, 0, 0}));
}

// 255 colours besides black load exactly; one more, and the picture gets a
// palette from the quantizer that still holds black at 0 and shows every
// pixel close to its colour.
TEST_F(TgaTest, TheExactPaletteAndTheQuantizer) {
  for (int count : {256, 257, 40000}) {
    SCOPED_TRACE(count);
    std::vector<Rgb> colours;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        int v = (y * 200 + x) % count;
        colours.push_back(v == 0 ? Rgb{0, 0, 0}
                                 : count <= 257 ? Rgb{uint8_t(4 * (v % 64)), uint8_t(4 * (v / 64)), 4}
                                                : Rgb{uint8_t(x * 255 / 199), uint8_t(y * 255 / 199), uint8_t((x + y) * 255 / 398)});
      }
    put_file("TC.TGA", encode(Tga{2, 24, TOP_DOWN, 200, 200, "", 0, 24, {}, colours, {}}));
    Bytes pixels(PICTURE_BYTES, 0xEE);
    Palette palette = some_palette();
    ASSERT_TRUE(load("TC.TGA", pixels.data(), palette));
    EXPECT_EQ(colour_of(palette, 0), (Rgb{0, 0, 0}));
    if (count == 256) {
      Expected e = exact_for(colours);
      for (int y = 0; y < 200; ++y) ASSERT_TRUE(same(&pixels[static_cast<size_t>(y) * 320], &e.pixels[static_cast<size_t>(y) * 200], 200)) << y;
      EXPECT_TRUE(same(palette.rgb, e.palette.rgb, 768));
      continue;
    }
    int worst = 0;
    long total = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        Rgb got = colour_of(palette, pixels[static_cast<size_t>(y) * 320 + x]);
        Rgb want = six(colours[static_cast<size_t>(y) * 200 + x]);
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(got[k] - want[k]));
        worst = std::max(worst, d);
        total += d;
      }
    EXPECT_LE(worst, count <= 257 ? 8 : 6);
    EXPECT_LT(total / 40000.0, 1.5);
    EXPECT_TRUE(std::all_of(&pixels[200], &pixels[320], [](uint8_t b) { return b == 0; })) << "the cleared rest is black";
  }
}

// At the top-left of the slot's rows, clipped, the rest cleared, and in
// 320 x 200 re-laid as the display switch re-lays a slot; in the slot and in
// the work buffer, whatever they held.
TEST_F(TgaTest, PlacementInEveryDisplay) {
  struct Case {
    int display_w, display_h, w, h;
  };
  const Case cases[] = {{320, 200, 320, 200}, {320, 200, 100, 30}, {640, 480, 640, 480}, {640, 400, 100, 30},
                        {640, 480, 320, 200}, {640, 400, 320, 200}, {640, 480, 320, 240}, {320, 200, 700, 300},
                        {320, 200, 640, 480}, {640, 400, 640, 480}, {640, 480, 1000, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.display_w << "x" << c.display_h);
    set_geometry(c.display_w, c.display_h);
    std::vector<Rgb> colours = bands(c.w, c.h, 200);
    put_file("PIC.TGA", encode(Tga{10, 24, BOTTOM_UP, c.w, c.h, "", 0, 24, {}, colours, {}}));
    Expected e = exact_for(colours);
    Palette palette;
    Bytes before = marked(PICTURE_BYTES);
    Bytes slot = before;
    ASSERT_TRUE(load("PIC.TGA", slot.data(), palette));
    Bytes want = placement::placed(PICTURE_BYTES, e.pixels, c.w, c.h, c.display_w);
    ASSERT_EQ(slot, want);
    const size_t n = static_cast<size_t>(c.display_w) * c.display_h;
    Bytes work = marked(n + 64);
    work.resize(n);
    screen.work_area = screen.work_buffer = work.data();
    load("PIC.TGA", work.data(), palette);
    screen.work_area = screen.work_buffer = nullptr;
    ASSERT_EQ(work, placement::placed(n, e.pixels, c.w, c.h, c.display_w));
  }
}

// Files the reader cannot take change nothing, pixels or palette, and say
// why on standard error; a file that ends in its pixels gives the rows it
// holds.
TEST_F(TgaTest, RefusalsChangeNothingAndCutFilesGiveTheirRows) {
  std::vector<Rgb> colours = bands(40, 30, 100);
  Bytes good = encode(Tga{2, 24, TOP_DOWN, 40, 30, "", 0, 24, {}, colours, {}});
  Bytes mapped = encode(Tga{1, 8, TOP_DOWN, 4, 2, "", 0, 24, {{1, 2, 3}, {4, 5, 6}}, {}, Bytes(8, 1)});
  auto with = [](Bytes f, size_t at, uint8_t v) { f[at] = v; return f; };
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;  // "" when the rows it holds are loaded
    int rows;
  };
  const Case cases[] = {
      {"header cut", Bytes(good.begin(), good.begin() + 14), "truncated at byte 14", 0},
      {"type 7", with(good, 2, 7), "Targa image type 7 is not supported", 0},
      {"no image", with(good, 2, 0), "Targa file without an image", 0},
      {"no width", with(with(good, 12, 0), 13, 0), "picture of 0 x 30 pixels", 0},
      {"12 bits", with(good, 16, 12), "12-bit true-colour Targa is not supported", 0},
      {"16-bit indices", with(mapped, 16, 16), "16-bit colour-mapped Targa is not supported", 0},
      {"map missing", with(mapped, 1, 0), "colour-mapped Targa without a colour map", 0},
      {"map of no entries", with(mapped, 5, 0), "colour-mapped Targa without a colour map", 0},
      {"cut in the map", Bytes(mapped.begin(), mapped.begin() + 20), "truncated at byte 20", 0},
      {"no pixels", Bytes(good.begin(), good.begin() + 18), "truncated at byte 18", 0},
      {"cut in row 10", Bytes(good.begin(), good.begin() + 18 + 120 * 10 + 50), "", 10},
      {"ID past the end", with(Bytes(good.begin(), good.begin() + 30), 0, 255), "truncated at byte 30", 0},
  };
  Expected e = exact_for(colours);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("BAD.TGA", c.file);
    Bytes before = marked(PICTURE_BYTES);
    Bytes pixels = before;
    Palette palette = some_palette();
    picture_messages.last[0] = '\0';
    bool loaded = load("BAD.TGA", pixels.data(), palette);
    if (*c.reason != '\0') {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(pixels, before);
      EXPECT_TRUE(same(palette.rgb, some_palette().rgb, 768));
      EXPECT_NE(std::string(picture_messages.last).find(c.reason), std::string::npos) << picture_messages.last;
      EXPECT_EQ(std::string(picture_messages.last).rfind("pixorra: ", 0), 0u);
      continue;
    }
    EXPECT_TRUE(loaded);
    EXPECT_NE(std::string(picture_messages.last).find("truncated"), std::string::npos) << picture_messages.last;
    for (int y = 0; y < c.rows; ++y) ASSERT_TRUE(same(&pixels[static_cast<size_t>(y) * 320], &e.pixels[static_cast<size_t>(y) * 40], 40)) << y;
    EXPECT_TRUE(std::all_of(&pixels[static_cast<size_t>(c.rows + 1) * 320], &pixels[64000], [](uint8_t b) { return b == 0; }));
  }
}

// PIXORRA_DITHER turns the quantizer's dithering on: the same picture gets
// other indices, still close to its colours on the whole.
TEST_F(TgaTest, DitheringOnlyWhenAskedFor) {
  std::vector<Rgb> colours;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) colours.push_back({uint8_t(x * 255 / 199), uint8_t(y * 255 / 99), uint8_t(128)});
  put_file("GRADIENT.TGA", encode(Tga{2, 24, TOP_DOWN, 200, 100, "", 0, 24, {}, colours, {}}));
  auto load_with = [&](const char* dither, Bytes& pixels, Palette& palette) {
    if (dither != nullptr) setenv("PIXORRA_DITHER", dither, 1);
    pixels.assign(PICTURE_BYTES, 0);
    bool loaded = load("GRADIENT.TGA", pixels.data(), palette);
    unsetenv("PIXORRA_DITHER");
    return loaded;
  };
  Bytes plain, dithered;
  Palette plain_palette, dithered_palette;
  ASSERT_TRUE(load_with(nullptr, plain, plain_palette));
  ASSERT_TRUE(load_with("1", dithered, dithered_palette));
  EXPECT_NE(plain, dithered);
  long total = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      Rgb got = colour_of(dithered_palette, dithered[static_cast<size_t>(y) * 320 + x]);
      Rgb want = six(colours[static_cast<size_t>(y) * 200 + x]);
      for (int k = 0; k < 3; ++k) total += std::abs(got[k] - want[k]);
    }
  EXPECT_LT(total / 20000.0, 3.0);
}
