// PCX files: the run-length coding of a row, the file the writer lays out,
// round trips in the three display geometries, files from encoders of the
// test's own (re-layout, other widths, no palette block, every depth and
// plane count), and damaged files that must stop inside the destination.
#include "files/formats/pcx.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "picture_file_fixture.h"
#include "placement_model.h"
#include "state/workspace.h"

namespace {
using Bytes = std::vector<uint8_t>;

using PcxTest = PictureFileTest;

// Runs of random length over all 256 values (so bytes of 192 and more occur
// alone and in runs), or noise.
Bytes picture(size_t n, bool noise, unsigned seed) {
  std::mt19937 random(seed);
  Bytes p(n);
  for (size_t i = 0; i < n;) {
    uint8_t v = static_cast<uint8_t>(random());
    for (size_t k = noise ? 1 : random() % 90 + 1; k > 0 && i < n; --k) p[i++] = v;
  }
  return p;
}

Palette some_palette(unsigned seed) {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>((i * 7 + seed) % 64);
  return p;
}

bool same_palette(const Palette& a, const Palette& b) {
  return std::memcmp(a.rgb, b.rgb, sizeof a.rgb) == 0;
}

int le16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The test's own encoder: a header with the given bounds and bytes per line,
// then every pixel as a count of one and the value (C1h v), optionally the
// palette block with 8-bit components.
Bytes pcx_file(int x_min, int y_min, int x_max, int y_max, int bytes_per_line, const Bytes& image,
               const Palette* palette) {
  Bytes f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = 8;
  auto put = [&f](size_t at, int v) {
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put(4, x_min);
  put(6, y_min);
  put(8, x_max);
  put(10, y_max);
  f[65] = 1;
  put(66, bytes_per_line);
  for (uint8_t v : image) {
    f.push_back(0xC1);
    f.push_back(v);
  }
  if (palette != nullptr) {
    f.push_back(0x0C);
    for (uint8_t c : palette->rgb) f.push_back(static_cast<uint8_t>(c << 2 | 3));
  }
  return f;
}

struct Geometry {
  int w, h;
};
const Geometry geometries[] = {{320, 200}, {640, 400}, {640, 480}};
}  // namespace

TEST(PcxEncodeTest, RowsAreCodedInRunsOfAtMost63) {
  struct Case {
    const char* what;
    Bytes row;
    Bytes coded;
  } cases[] = {
      {"a lone byte of 192 or more gets a count", {200}, {0xC1, 200}},
      {"a lone byte below 192 stands alone", {191}, {191}},
      {"three equal bytes", {5, 5, 5}, {0xC3, 5}},
      {"64 equal bytes: 63, then one alone", Bytes(64, 7), {0xFF, 7, 7}},
      {"64 equal bytes of 192 or more", Bytes(64, 0xC0), {0xFF, 0xC0, 0xC1, 0xC0}},
      {"mixed", {1, 2, 2, 0xFE, 0xFE, 0xFE, 3}, {1, 0xC2, 2, 0xC3, 0xFE, 3}},
  };
  for (const Case& c : cases) {
    Bytes out(2 * c.row.size());
    out.resize(pcx_encode_row(c.row.data(), c.row.size(), out.data()));
    EXPECT_EQ(out, c.coded) << c.what;
  }
}

TEST_F(PcxTest, TheWriterLaysOutHeaderRowsAndPalette) {
  set_geometry(320, 200);
  // Every row is one colour, so a run would continue into the next row.
  Bytes pixels(PICTURE_BYTES, 9);
  pixels[0] = 0xC5;
  Palette palette = some_palette(4);
  save("LAYOUT.PCX", pixels.data(), palette);
  Bytes f = file("layout.pcx");
  // Row 0: C1h C5h, then 319 nines as 63 x 5 + 4; every other row 320 nines.
  const Bytes row0 = {0xC1, 0xC5, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xC4, 9};
  const Bytes row = {0xFF, 9, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xC5, 9};
  ASSERT_EQ(f.size(), 128 + row0.size() + 199 * row.size() + 769);
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 4), (Bytes{0x0A, 5, 1, 8}));
  struct Field {
    size_t at;
    int value;
  } fields[] = {{4, 0}, {6, 0}, {8, 319}, {10, 199}, {12, 320}, {14, 200},
                {66, 320}, {68, 1}, {70, 320}, {72, 200}};
  for (Field field : fields) EXPECT_EQ(le16(f, field.at), field.value) << "offset " << field.at;
  EXPECT_EQ(f[65], 1) << "planes";
  EXPECT_TRUE(std::all_of(f.begin() + 16, f.begin() + 65, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(f.begin() + 74, f.begin() + 128, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(Bytes(f.begin() + 128, f.begin() + 128 + static_cast<long>(row0.size())), row0);
  EXPECT_EQ(Bytes(f.begin() + 128 + static_cast<long>(row0.size()),
                  f.begin() + 128 + static_cast<long>(row0.size() + row.size())),
            row);
  size_t block = f.size() - 769;
  EXPECT_EQ(f[block], 0x0C);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(f[block + 1 + static_cast<size_t>(i)], palette.rgb[i] << 2) << i;
}

TEST_F(PcxTest, RoundTripInEveryGeometry) {
  for (Geometry g : geometries) {
    for (bool noise : {false, true}) {
      SCOPED_TRACE(testing::Message() << g.w << "x" << g.h << (noise ? " noise" : " runs"));
      set_geometry(g.w, g.h);
      size_t n = static_cast<size_t>(g.w) * g.h;
      Bytes pixels = picture(PICTURE_BYTES, noise, static_cast<unsigned>(g.h + noise));
      Palette palette = some_palette(static_cast<unsigned>(g.w));
      save("ROUND.PCX", pixels.data(), palette);
      Bytes back(PICTURE_BYTES, 0xEE);
      Palette back_palette{};
      ASSERT_TRUE(load("ROUND.PCX", back.data(), back_palette));
      EXPECT_TRUE(std::equal(back.begin(), back.begin() + static_cast<long>(n), pixels.begin()));
      EXPECT_TRUE(std::all_of(back.begin() + static_cast<long>(n), back.end(), [](uint8_t b) { return b == 0; }))
          << "the rest is cleared";
      EXPECT_TRUE(same_palette(back_palette, palette));
    }
  }
}

TEST_F(PcxTest, FilesOfOtherWidthsAreLaidOutAsTheirRowsSay) {
  set_geometry(640, 480);
  Palette palette = some_palette(1);
  // 100 wide with x min 20 and rows of 102 bytes: the slot's rows at the
  // top-left, whatever the slot held, the rest 0.
  Bytes stored = picture(102 * 30, true, 13);
  put_file("narrow.pcx", pcx_file(20, 5, 119, 34, 102, stored, &palette));
  Bytes image;
  for (int y = 0; y < 30; ++y) image.insert(image.end(), stored.begin() + y * 102, stored.begin() + y * 102 + 100);
  Bytes pixels = picture(PICTURE_BYTES, true, 12);
  Palette got{};
  ASSERT_TRUE(load("NARROW.PCX", pixels.data(), got));
  EXPECT_EQ(pixels, placement::placed(PICTURE_BYTES, image, 100, 30, 640));
  EXPECT_TRUE(same_palette(got, palette)) << "components >> 2 drop the low bits";
}

// The test's own encoder of every kind: rows of `planes` planes of
// bytes_per_line bytes, run-length coded as one stream, the 16 header
// colours, and the 256-colour block when given.
Bytes pcx_kind(int w, int h, int bits, int planes, int bytes_per_line, const std::vector<Bytes>& rows,
               const uint8_t* header_colours, const Palette* block) {
  Bytes f(128, 0);
  f[0] = 0x0A, f[1] = 5, f[2] = 1, f[3] = static_cast<uint8_t>(bits);
  f[8] = static_cast<uint8_t>(w - 1), f[9] = static_cast<uint8_t>((w - 1) >> 8);
  f[10] = static_cast<uint8_t>(h - 1), f[11] = static_cast<uint8_t>((h - 1) >> 8);
  if (header_colours != nullptr) std::copy_n(header_colours, 48, f.begin() + 16);
  f[65] = static_cast<uint8_t>(planes);
  f[66] = static_cast<uint8_t>(bytes_per_line), f[67] = static_cast<uint8_t>(bytes_per_line >> 8);
  for (const Bytes& row : rows) {
    Bytes coded(2 * row.size());
    coded.resize(pcx_encode_row(row.data(), row.size(), coded.data()));
    f.insert(f.end(), coded.begin(), coded.end());
  }
  if (block != nullptr) {
    f.push_back(0x0C);
    for (uint8_t c : block->rgb) f.push_back(static_cast<uint8_t>(c << 2));
  }
  return f;
}

// 1-bit, planar EGA of 2-4 planes, packed 2- and 4-bit pictures take the
// header's colours (black and white for a 1-bit picture whose header holds
// none); 24-bit ones (three planes) their own colours.
TEST_F(PcxTest, EveryDepthAndPlaneCount) {
  uint8_t header_colours[48];
  for (int i = 0; i < 48; ++i) header_colours[i] = static_cast<uint8_t>(i * 37 + 11);
  struct Case {
    int bits, planes;
    bool header_palette;
  };
  const Case cases[] = {{1, 1, false}, {1, 1, true}, {1, 2, true}, {1, 3, true}, {1, 4, true},
                        {2, 1, true},  {4, 1, true}, {8, 3, false}, {8, 4, false}};
  const int w = 37, h = 23;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits x " << c.planes << " planes");
    const int depth = c.bits * c.planes;
    const bool colour = c.bits == 8;
    const int bpl = (w * (colour ? 8 : c.bits) + 15) / 16 * 2;
    Bytes values(static_cast<size_t>(w) * h);
    std::vector<uint8_t> rgb(values.size() * 3);
    for (size_t i = 0; i < values.size(); ++i) {
      values[i] = static_cast<uint8_t>((i / 3 + i / 37) % (colour ? 16 : 1 << depth));
      rgb[3 * i] = static_cast<uint8_t>(values[i] * 16), rgb[3 * i + 1] = static_cast<uint8_t>(255 - values[i]),
      rgb[3 * i + 2] = static_cast<uint8_t>(values[i] * 5);
    }
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
      Bytes row(static_cast<size_t>(bpl * c.planes), 0);
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        for (int p = 0; p < c.planes; ++p) {
          uint8_t* plane = &row[static_cast<size_t>(p * bpl)];
          if (colour) {
            plane[x] = rgb[3 * i + static_cast<size_t>(p % 3)];
          } else if (c.bits == 1) {
            if (values[i] >> p & 1) plane[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
          } else {
            int per = 8 / c.bits;
            plane[x / per] |= static_cast<uint8_t>(values[i] << (8 - c.bits * (x % per + 1)));
          }
        }
      }
      rows.push_back(row);
    }
    put_file("KIND.PCX", pcx_kind(w, h, c.bits, c.planes, bpl, rows, c.header_palette ? header_colours : nullptr, nullptr));
    Bytes pixels(PICTURE_BYTES, 0xEE);
    Palette got = some_palette(4);
    ASSERT_TRUE(load("KIND.PCX", pixels.data(), got)) << picture_messages.last;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        const uint8_t* e = got.rgb + 3 * pixels[static_cast<size_t>(y) * 320 + x];
        uint8_t want[3];
        if (colour) {
          for (int k = 0; k < 3; ++k) want[k] = static_cast<uint8_t>(rgb[3 * i + k] >> 2);
        } else if (!c.header_palette) {
          std::memset(want, values[i] ? 63 : 0, 3);
        } else {
          for (int k = 0; k < 3; ++k) want[k] = static_cast<uint8_t>(header_colours[3 * values[i] + k] >> 2);
        }
        ASSERT_EQ(e[0], want[0]) << x << "," << y;
        ASSERT_EQ(e[1], want[1]) << x << "," << y;
        ASSERT_EQ(e[2], want[2]) << x << "," << y;
        if (!colour) {
          ASSERT_EQ(pixels[static_cast<size_t>(y) * 320 + x], values[i]);
        }
      }
  }
}

TEST_F(PcxTest, APaletteOnlyWithItsMarker) {
  set_geometry(320, 200);
  Bytes image = picture(64000, false, 5);
  Palette file_palette = some_palette(9);
  Bytes f = pcx_file(0, 0, 319, 199, 320, image, &file_palette);
  struct Case {
    const char* what;
    Bytes bytes;
    bool takes_palette;
  } cases[] = {
      {"marked", f, true},
      {"no block", Bytes(f.begin(), f.end() - 769), false},
      {"a block without the marker", [&f] { Bytes b = f; b[b.size() - 769] = 0x0B; return b; }(), false},
  };
  for (const Case& c : cases) {
    put_file("p.pcx", c.bytes);
    Bytes pixels(PICTURE_BYTES, 0);
    Palette old = some_palette(2);
    Palette got = old;
    ASSERT_TRUE(load("P.PCX", pixels.data(), got));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), pixels.begin())) << c.what;
    EXPECT_TRUE(same_palette(got, c.takes_palette ? file_palette : old)) << c.what;
  }
}

// Damaged files: decoding stops where the file or the image ends, nothing
// lands outside the destination (here a work buffer of exactly the display's
// size followed by guard bytes), and files that cannot be read change
// nothing.
TEST_F(PcxTest, DamagedFilesStayInsideTheDestination) {
  set_geometry(320, 200);
  const Palette file_palette = some_palette(3);
  Bytes runs_over = pcx_file(0, 0, 9, 1, 10, {}, &file_palette);
  // 20 pixels: a run of 15 over the first row's end, then a run of 63 cut at
  // the image's end, then the block.
  runs_over.insert(runs_over.begin() + 128, {0xCF, 4, 0xFF, 6});
  Bytes over_rows(64000, 0);
  std::fill_n(over_rows.begin(), 10, 4);
  std::fill_n(over_rows.begin() + 320, 5, 4);
  std::fill_n(over_rows.begin() + 325, 5, 6);
  Bytes zero_counts = pcx_file(0, 0, 3, 0, 4, {}, &file_palette);
  zero_counts.insert(zero_counts.begin() + 128, {0xC0, 9, 0xC0, 9, 0xC4, 1});
  Bytes ones(64000, 0);
  std::fill_n(ones.begin(), 4, 1);
  Bytes truncated = pcx_file(0, 0, 319, 199, 320, Bytes(1000, 7), nullptr);
  truncated.push_back(0xC5);  // a count without its value
  Bytes sevens(64000, 0);
  std::fill_n(sevens.begin(), 1000, 7);
  Bytes twelve_bits = pcx_file(0, 0, 3, 0, 4, Bytes(4, 1), nullptr);
  twelve_bits[3] = 4, twelve_bits[65] = 3;
  Bytes huge = pcx_file(0, 0, 65535, 65535, 65535, Bytes(300, 2), nullptr);
  Bytes twos(64000, 0);
  std::fill_n(twos.begin(), 300, 2);
  struct Case {
    const char* what;
    Bytes bytes;
    Bytes want;  // the display afterwards; empty: refused, nothing changed
    bool palette;
  } cases[] = {
      {"a run crossing the image's end", runs_over, over_rows, true},
      {"counts of zero write nothing", zero_counts, ones, true},
      {"the image ends early", truncated, sevens, false},
      {"taller than the destination, palette behind it",
       pcx_file(0, 0, 319, 399, 320, Bytes(128000, 8), &file_palette), Bytes(64000, 8), true},
      {"huge sizes, few bytes", huge, twos, false},
      {"bounds backwards", pcx_file(100, 100, 0, 0, 320, Bytes(300, 2), &file_palette), {}, false},
      {"only part of a header", Bytes{0x0A, 5, 1}, {}, false},
      {"12 bits", twelve_bits, {}, false},
      {"not a PCX", Bytes(200, 0x55), {}, false},
      {"rows of 0 bytes", pcx_file(0, 0, 9, 9, 0, Bytes(100, 1), nullptr), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("bad.pcx", c.bytes);
    Bytes buffer(64000 + 4096, 0xEE);
    screen.work_area = screen.work_buffer = buffer.data();
    Palette old = some_palette(1);
    Palette got = old;
    EXPECT_EQ(load("BAD.PCX", buffer.data(), got), !c.want.empty()) << picture_messages.last;
    screen.work_area = screen.work_buffer = nullptr;
    if (c.want.empty()) {
      EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xEE; }));
    } else {
      EXPECT_TRUE(std::equal(c.want.begin(), c.want.end(), buffer.begin()));
    }
    EXPECT_TRUE(std::all_of(buffer.begin() + 64000, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(same_palette(got, c.palette ? file_palette : old));
  }
  put_file("bad.pcx", twelve_bits);
  Bytes buffer(PICTURE_BYTES);
  Palette got{};
  load("BAD.PCX", buffer.data(), got);
  EXPECT_EQ(std::string(picture_messages.last),
            "pixorra: " + host_dir + "/bad.pcx: 12-bit PCX is not supported (4 bits x 3 planes)");
}

TEST_F(PcxTest, A640PictureInto320By200WorkBuffer) {
  // The re-layout needs room the work buffer does not have: the visible part
  // is the picture's top-left 320 x 200, nothing is written past the buffer.
  set_geometry(320, 200);
  Bytes image = picture(640 * 480, false, 21);
  put_file("wide.pcx", pcx_file(0, 0, 639, 479, 640, image, nullptr));
  Bytes buffer(64000 + 4096, 0xEE);
  screen.work_area = screen.work_buffer = buffer.data();
  Palette got{};
  EXPECT_TRUE(load("WIDE.PCX", buffer.data(), got));
  screen.work_area = screen.work_buffer = nullptr;
  for (int y = 0; y < 200; ++y) {
    ASSERT_TRUE(std::equal(image.begin() + y * 640, image.begin() + y * 640 + 320, buffer.begin() + y * 320))
        << "row " << y;
  }
  EXPECT_TRUE(std::all_of(buffer.begin() + 64000, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
}
