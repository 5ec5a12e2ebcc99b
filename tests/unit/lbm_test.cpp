// IFF reading: bit-plane ILBM bodies of any plane count and width, byte-run
// bodies of one byte per pixel, the CMAP over the first entries only, chunks
// skipped by their length and pad byte, files given up, and damaged chunks,
// bodies and runs that must not take the reader outside its buffers.
#include "files/formats/lbm.h"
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
#include "placement_model.h"
#include "state/workspace.h"

namespace {
using Bytes = std::vector<uint8_t>;

using LbmTest = PictureFileTest;

void put_be(Bytes& b, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes chunk(const char* id, const Bytes& data, uint32_t stated_length) {
  Bytes c(id, id + 4);
  put_be(c, stated_length, 4);
  c.insert(c.end(), data.begin(), data.end());
  if (data.size() % 2) c.push_back(0);
  return c;
}
Bytes chunk(const char* id, const Bytes& data) {
  return chunk(id, data, static_cast<uint32_t>(data.size()));
}

Bytes bmhd(int w, int h, int planes, int compression, int masking = 0) {
  Bytes d;
  put_be(d, static_cast<uint32_t>(w), 2);
  put_be(d, static_cast<uint32_t>(h), 2);
  put_be(d, 0, 4);  // x, y
  d.push_back(static_cast<uint8_t>(planes));
  d.push_back(static_cast<uint8_t>(masking));
  d.push_back(static_cast<uint8_t>(compression));
  d.insert(d.end(), 9, 0);  // pad, transparent colour, aspect, page size
  return d;
}

Bytes form(const char* type, const std::vector<Bytes>& chunks) {
  Bytes body(type, type + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes f{'F', 'O', 'R', 'M'};
  put_be(f, static_cast<uint32_t>(body.size()), 4);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// Planar body: for each row each plane's bits, most significant first, in a
// row of whole 16-bit words.
Bytes planar_body(const Bytes& pixels, int w, int h, int planes, bool mask = false) {
  size_t row_bytes = static_cast<size_t>((w + 15) / 16) * 2;
  Bytes body;
  for (int y = 0; y < h; ++y)
    for (int p = 0; p < planes + (mask ? 1 : 0); ++p) {
      Bytes row(row_bytes, p == planes ? 0xA5 : 0);
      for (int x = 0; x < w && p < planes; ++x)
        if (pixels[static_cast<size_t>(y) * w + x] >> p & 1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      body.insert(body.end(), row.begin(), row.end());
    }
  return body;
}

// Byte runs: repeats of 3-128 as 257 - n, literals of up to 128 as n - 1, and
// an empty 128 after every fifth run.
Bytes byte_runs(const Bytes& data) {
  Bytes out;
  size_t i = 0;
  int runs = 0;
  while (i < data.size()) {
    size_t same = 1;
    while (i + same < data.size() && same < 128 && data[i + same] == data[i]) ++same;
    if (same >= 3) {
      out.push_back(static_cast<uint8_t>(257 - same));
      out.push_back(data[i]);
      i += same;
    } else {
      size_t n = std::min<size_t>(128, data.size() - i);
      for (size_t k = 0; k < n; ++k)
        if (i + k + 2 < data.size() && data[i + k] == data[i + k + 1] && data[i + k] == data[i + k + 2]) {
          n = std::max<size_t>(k, 1);
          break;
        }
      out.push_back(static_cast<uint8_t>(n - 1));
      out.insert(out.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
      i += n;
    }
    if (++runs % 5 == 0) out.push_back(128);
  }
  return out;
}

Bytes picture(int w, int h, int planes) {
  Bytes p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(((x / 3) * 7 + y * 5) % (1 << planes));
  return p;
}

Bytes cmap(int colours) {
  Bytes c;
  for (int i = 0; i < colours; ++i) c.insert(c.end(), {uint8_t(i * 8 + 3), uint8_t(255 - i), uint8_t(i * 5)});
  return c;
}

Bytes marked(size_t n, uint8_t seed = 0) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + i / 251 + 1 + seed);
  return b;
}

Palette some_palette() {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>(i % 61);
  return p;
}

bool same(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }
}  // namespace

// Planar pictures, plain or byte-run compressed (one compressed row per
// plane, the mask plane after them when there is one), and FORM PBM, on the
// display's rows at the top-left, the rest of the display cleared.
TEST_F(LbmTest, PicturesInEveryDisplay) {
  struct Case {
    const char* form;
    int display_w, display_h, w, h, planes, compression, masking;
  };
  const Case cases[] = {
      {"ILBM", 320, 200, 320, 200, 5, 0, 0}, {"ILBM", 320, 200, 37, 20, 5, 1, 0},  {"ILBM", 640, 480, 640, 480, 8, 1, 0},
      {"ILBM", 640, 400, 17, 33, 1, 0, 0},   {"ILBM", 640, 480, 320, 200, 4, 1, 0}, {"ILBM", 320, 200, 16, 10, 3, 0, 1},
      {"ILBM", 320, 200, 37, 23, 4, 1, 1},   {"ILBM", 320, 200, 700, 300, 7, 1, 0}, {"PBM ", 640, 480, 36, 23, 8, 1, 0},
      {"PBM ", 320, 200, 14, 7, 8, 0, 0},    {"PBM ", 320, 200, 13, 7, 8, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form << " " << c.w << "x" << c.h << "x" << c.planes << " compression "
                                    << c.compression << " masking " << c.masking << " in " << c.display_w);
    set_geometry(c.display_w, c.display_h);
    Bytes pic = picture(c.w, c.h, c.planes);
    Bytes body;
    if (std::string(c.form) == "PBM ") {
      for (int y = 0; y < c.h; ++y) {
        body.insert(body.end(), pic.begin() + y * c.w, pic.begin() + (y + 1) * c.w);
        if (c.w % 2) body.push_back(0x77);
      }
    } else {
      body = planar_body(pic, c.w, c.h, c.planes, c.masking == 1);
    }
    if (c.compression == 1) body = byte_runs(body);
    put_file("PLANES.LBM", form(c.form, {chunk("BMHD", bmhd(c.w, c.h, c.planes, c.compression, c.masking)),
                                         chunk("BODY", body)}));
    for (uint8_t seed : {0, 0xFF}) {
      Bytes before = marked(PICTURE_BYTES, seed);
      Bytes pixels = before;
      Palette palette = some_palette();
      ASSERT_TRUE(load("PLANES.LBM", pixels.data(), palette)) << picture_messages.last;
      ASSERT_EQ(pixels, placement::placed(PICTURE_BYTES, pic, c.w, c.h, c.display_w));
      EXPECT_TRUE(same(palette.rgb, some_palette().rgb, 768)) << "no CMAP, palette kept";
    }
  }
}

// Extra half-brite: entries 32-63 are the CMAP's 32 colours at half their
// 8-bit value; hold-and-modify pictures come out in their true colours.
TEST_F(LbmTest, HalfBriteAndHoldAndModify) {
  Bytes pic = picture(37, 23, 6);
  Bytes camg_ehb{0, 0, 0, 0x80}, camg_ham{0, 0, 0x08, 0};
  Bytes colours = cmap(32);
  put_file("EHB.LBM", form("ILBM", {chunk("BMHD", bmhd(37, 23, 6, 1)), chunk("CMAP", colours), chunk("CAMG", camg_ehb),
                                    chunk("BODY", byte_runs(planar_body(pic, 37, 23, 6)))}));
  Bytes pixels(PICTURE_BYTES);
  Palette palette = some_palette();
  ASSERT_TRUE(load("EHB.LBM", pixels.data(), palette));
  for (int y = 0; y < 23; ++y) ASSERT_TRUE(same(&pixels[static_cast<size_t>(y) * 320], &pic[static_cast<size_t>(y) * 37], 37));
  for (int i = 0; i < 96; ++i) {
    ASSERT_EQ(palette.rgb[i], colours[static_cast<size_t>(i)] >> 2) << i;
    ASSERT_EQ(palette.rgb[96 + i], colours[static_cast<size_t>(i)] >> 1 >> 2) << i;
  }
  EXPECT_TRUE(same(palette.rgb + 192, some_palette().rgb + 192, 768 - 192));

  // HAM6, one row: base colour 1, then set blue 15, red 3, green 8, base 2.
  const Bytes ham{1, 0x10 | 15, 0x20 | 3, 0x30 | 8, 2};
  Bytes base = cmap(16);
  put_file("HAM.LBM", form("ILBM", {chunk("BMHD", bmhd(5, 1, 6, 0)), chunk("CMAP", base), chunk("CAMG", camg_ham),
                                    chunk("BODY", planar_body(ham, 5, 1, 6))}));
  ASSERT_TRUE(load("HAM.LBM", pixels.data(), palette));
  auto colour = [&](int x) {
    const uint8_t* e = palette.rgb + 3 * pixels[static_cast<size_t>(x)];
    return std::vector<int>{e[0], e[1], e[2]};
  };
  EXPECT_EQ(colour(0), (std::vector<int>{base[3] >> 2, base[4] >> 2, base[5] >> 2}));
  EXPECT_EQ(colour(1), (std::vector<int>{base[3] >> 2, base[4] >> 2, 0xFF >> 2}));
  EXPECT_EQ(colour(2), (std::vector<int>{0x33 >> 2, base[4] >> 2, 0xFF >> 2}));
  EXPECT_EQ(colour(3), (std::vector<int>{0x33 >> 2, 0x88 >> 2, 0xFF >> 2}));
  EXPECT_EQ(colour(4), (std::vector<int>{base[6] >> 2, base[7] >> 2, base[8] >> 2}));
}

// Entries 0-31 take the 32 colours, shifted to 6 bits; the rest stay.  More
// than 256 colours stop at entry 255; a length not divisible by 3 drops the
// last partial colour.
TEST_F(LbmTest, CmapFillsTheFirstEntries) {
  struct Case {
    int colours;
    int extra_bytes;
  };
  for (Case c : {Case{32, 0}, Case{300, 0}, Case{5, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.colours);
    Bytes colours = cmap(c.colours);
    colours.insert(colours.end(), static_cast<size_t>(c.extra_bytes), 0xFC);
    put_file("COLOURS.LBM", form("ILBM", {chunk("BMHD", bmhd(16, 1, 1, 0)), chunk("CMAP", colours),
                                          chunk("BODY", Bytes(2, 0))}));
    Palette palette = some_palette();
    Bytes pixels(PICTURE_BYTES);
    load("COLOURS.LBM", pixels.data(), palette);
    int used = std::min(c.colours, 256);
    for (int i = 0; i < 3 * used; ++i) ASSERT_EQ(palette.rgb[i], colours[static_cast<size_t>(i)] >> 2) << i;
    EXPECT_TRUE(same(palette.rgb + 3 * used, some_palette().rgb + 3 * used, static_cast<size_t>(768 - 3 * used)));
  }
}

// A chunky picture of the display width packed as byte runs, the empty
// control byte 128 among them, loads as it was, in every display.
TEST_F(LbmTest, ByteRunBodyOfTheDisplayWidth) {
  const int geometries[3][2] = {{320, 200}, {640, 400}, {640, 480}};
  for (const auto& g : geometries) {
    SCOPED_TRACE(g[0] * 1000 + g[1]);
    set_geometry(g[0], g[1]);
    Bytes pic = picture(g[0], g[1], 8);
    for (size_t i = 0; i < pic.size(); i += 977) std::fill_n(pic.begin() + static_cast<long>(i), std::min<size_t>(300, pic.size() - i), uint8_t(i % 256));
    Bytes runs = byte_runs(pic);
    ASSERT_NE(std::find(runs.begin(), runs.end(), 128), runs.end());
    put_file("CHUNKY.LBM", form("PBM ", {chunk("BMHD", bmhd(g[0], g[1], 8, 1)), chunk("CMAP", cmap(256)),
                                         chunk("BODY", runs)}));
    Bytes pixels = marked(PICTURE_BYTES);
    Palette palette{};
    ASSERT_TRUE(load("CHUNKY.LBM", pixels.data(), palette));
    EXPECT_TRUE(same(pixels.data(), pic.data(), pic.size()));
    EXPECT_TRUE(std::all_of(pixels.begin() + static_cast<long>(pic.size()), pixels.end(), [](uint8_t b) {
      return b == 0;
    })) << "the rest of the slot is cleared";
  }
}

// Chunks the reader has no use for are passed over by their length and the
// pad byte after an odd one, before and between the ones it uses.
TEST_F(LbmTest, OtherChunksAreSkipped) {
  Bytes pic = picture(16, 4, 2);
  put_file("SKIP.LBM", form("ILBM", {chunk("ANNO", Bytes(5, 'B')), chunk("BMHD", bmhd(16, 4, 2, 0)),
                                     chunk("CRNG", Bytes{'B', 'O', 'D', 'Y', 0, 0, 0}),
                                     chunk("BODY", planar_body(pic, 16, 4, 2)), chunk("DPPS", Bytes(3, 9))}));
  Bytes pixels = marked(PICTURE_BYTES);
  Palette palette;
  load("SKIP.LBM", pixels.data(), palette);
  for (int y = 0; y < 4; ++y) ASSERT_TRUE(same(&pixels[static_cast<size_t>(y) * 320], &pic[static_cast<size_t>(y) * 16], 16));
}

// Files that are not IFF pictures, or that the reader cannot take, change
// nothing and say why.
TEST_F(LbmTest, FilesRefused) {
  Bytes good = form("ILBM", {chunk("BMHD", bmhd(16, 2, 1, 0)), chunk("CMAP", cmap(2)), chunk("BODY", Bytes(4, 0xFF))});
  Bytes not_form = good;
  not_form[0] = 'X';
  Bytes sound = good;
  std::memcpy(&sound[8], "8SVX", 4);
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  const Case cases[] = {
      {"ILBM without FORM", not_form, "not an IFF picture"},
      {"a FORM of sound", sound, "not an IFF picture"},
      {"compression 2", form("ILBM", {chunk("BMHD", bmhd(16, 2, 1, 2)), chunk("BODY", Bytes(4, 0xFF))}), "IFF compression 2 is not supported"},
      {"too short", Bytes{'F', 'O'}, "not an IFF picture"},
      {"empty", Bytes{}, "empty file"},
      {"FORM alone", Bytes{'F', 'O', 'R', 'M'}, "not an IFF picture"},
      {"no BODY", form("ILBM", {chunk("BMHD", bmhd(16, 2, 1, 0))}), "IFF picture without a BODY"},
      {"no BMHD", form("ILBM", {chunk("BODY", Bytes(4, 0xFF))}), "IFF picture without a BMHD"},
      {"no planes", form("ILBM", {chunk("BMHD", bmhd(16, 2, 0, 0)), chunk("BODY", Bytes(4, 0xFF))}), "0-plane ILBM is not supported"},
      {"40 planes", form("ILBM", {chunk("BMHD", bmhd(16, 2, 40, 0)), chunk("BODY", Bytes(400, 0xFF))}), "40-plane ILBM is not supported"},
      {"24 planes", form("ILBM", {chunk("BMHD", bmhd(16, 2, 24, 0)), chunk("BODY", Bytes(400, 0xFF))}), "24-plane ILBM is not supported"},
      {"no width", form("ILBM", {chunk("BMHD", bmhd(0, 2, 1, 0)), chunk("BODY", Bytes(4, 0xFF))}), "picture of 0 x 2 pixels"},
      {"BODY without a row", form("ILBM", {chunk("BMHD", bmhd(16, 2, 1, 0)), chunk("BODY", Bytes(1, 0xFF))}), "before the first row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("GIVEUP.LBM", c.file);
    Bytes pixels = marked(PICTURE_BYTES);
    Palette palette = some_palette();
    EXPECT_FALSE(load("GIVEUP.LBM", pixels.data(), palette));
    EXPECT_EQ(pixels, marked(PICTURE_BYTES));
    EXPECT_TRUE(same(palette.rgb, some_palette().rgb, 768));
    EXPECT_NE(std::string(picture_messages.last).find(c.reason), std::string::npos) << picture_messages.last;
  }
}

// Damaged chunk lengths, bodies and runs: the rows that are there, never a
// byte past the destination (guard bytes behind it, and a work buffer of
// exactly the display's size).
TEST_F(LbmTest, DamagedFilesStayInsideTheirBuffers) {
  Bytes pic = picture(320, 200, 8);
  Bytes planar = planar_body(pic, 320, 200, 8);
  Bytes cut_planar(planar.begin(), planar.begin() + 40 * 8 * 10 + 17);
  Bytes long_runs;
  for (int i = 0; i < 20000; ++i) long_runs.insert(long_runs.end(), {0x81, uint8_t(i)});
  Bytes literal_cut{0x7F, 1, 2, 3};
  Bytes cut_want(pic.begin(), pic.begin() + 320 * 10);
  struct Case {
    const char* what;
    Bytes file;
    size_t written;  // leading bytes that must equal want; the rest of the display is 0
    Bytes want;
  };
  const Case cases[] = {
      {"body length beyond the file",
       [&] { Bytes f = form("ILBM", {chunk("BMHD", bmhd(320, 200, 8, 0))});
             Bytes b = chunk("BODY", cut_planar, 0xFFFFFFF0u);
             f.insert(f.end(), b.begin(), b.end()); return f; }(),
       320 * 10, cut_want},
      {"planar body cut short", form("ILBM", {chunk("BMHD", bmhd(320, 200, 8, 0)), chunk("BODY", cut_planar)}), 320 * 10, cut_want},
      {"rows far past the destination", form("ILBM", {chunk("BMHD", bmhd(700, 65535, 8, 0)), chunk("BODY", Bytes(2000000, 0xFF))}), 0, {}},
      {"runs past the destination", form("PBM ", {chunk("BMHD", bmhd(320, 65535, 8, 1)), chunk("BODY", long_runs)}), 0, {}},
      {"BMHD cut by the file's end", [] { Bytes f = form("ILBM", {chunk("BODY", Bytes(8, 0xFF))});
             Bytes h = chunk("BMHD", bmhd(16, 2, 1, 0)); f.insert(f.end(), h.begin(), h.begin() + 11); return f; }(), 0, {}},
      {"chunk length wrapping", form("ILBM", {chunk("BMHD", bmhd(16, 2, 1, 0)), chunk("ANNO", Bytes(4, 0), 0xFFFFFFFFu), chunk("BODY", Bytes(8, 0xFF))}), 0, {}},
      {"a literal cut by the body's end", form("PBM ", {chunk("BMHD", bmhd(320, 200, 8, 1)), chunk("BODY", literal_cut)}), 0, {}},
  };
  const int geometries[3][2] = {{320, 200}, {640, 400}, {640, 480}};
  for (const Case& c : cases) {
    for (const auto& g : geometries) {
      SCOPED_TRACE(testing::Message() << c.what << " in " << g[0] << "x" << g[1]);
      set_geometry(g[0], g[1]);
      put_file("BAD.LBM", c.file);
      Bytes slot = marked(PICTURE_BYTES + 64);
      Palette palette;
      bool loaded = load("BAD.LBM", slot.data(), palette);
      EXPECT_TRUE(same(&slot[PICTURE_BYTES], &marked(PICTURE_BYTES + 64)[PICTURE_BYTES], 64));
      size_t n = static_cast<size_t>(g[0]) * g[1];
      Bytes work = marked(n + 64);
      screen.work_area = screen.work_buffer = work.data();
      load("BAD.LBM", work.data(), palette);
      screen.work_area = screen.work_buffer = nullptr;
      EXPECT_TRUE(same(&work[n], &marked(n + 64)[n], 64));
      if (!loaded) {
        EXPECT_EQ(slot, marked(PICTURE_BYTES + 64));
      } else if (g[0] == 320) {
        EXPECT_TRUE(same(slot.data(), c.want.data(), c.written));
        EXPECT_TRUE(std::all_of(&slot[c.written], &slot[n], [](uint8_t b) { return b == 0; }) || c.written == 0);
      }
    }
  }
}
