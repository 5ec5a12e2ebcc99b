// PIX files: round trips in the three display geometries, the file layout,
// the 320/640 re-layout on load, the headerless form, and damaged files that
// must load as far as they are sound without leaving their buffers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "gfx/rle.h"
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "picture_file_fixture.h"
#include "state/workspace.h"

namespace {
using Bytes = std::vector<uint8_t>;

using PixTest = PictureFileTest;

// Short runs of a few colours (packs well), or noise (stored unpacked).
Bytes picture(size_t n, bool noise, unsigned seed) {
  // A fixed seed makes the sequence the same in every run, so a failing picture can be produced
  // again.
  std::mt19937 random(seed);
  Bytes p(n);
  for (size_t i = 0; i < n;) {
    uint8_t v = static_cast<uint8_t>(noise ? random() : random() % 6);
    // Noise takes a new value for each byte. Otherwise a run is 1 to 9 bytes long, and i < n cuts
    // the last one off at the end of the buffer.
    for (size_t k = noise ? 1 : random() % 9 + 1; k > 0 && i < n; --k) p[i++] = v;
  }
  return p;
}

Palette some_palette(unsigned seed) {
  Palette p;
  // Values stay within 0-63. Two seeds less than 64 apart differ in every byte, so a palette that
  // was wrongly replaced cannot pass for the old one.
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>((i * 7 + seed) % 64);
  return p;
}

// A buffer whose every byte differs from its neighbours', to see what moved.
Bytes marked(size_t n) {
  Bytes b(n);
  // i * 13 alone repeats every 256 bytes; the i / 251 term breaks that, so data moved by 256 bytes
  // is noticed too.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + i / 251 + 1);
  return b;
}

// Sizes are stored low byte first in 16 bits: 640 (0x0280) becomes 80 02. A negative size keeps
// its low 16 bits, so -320 becomes C0 FE, which the damaged files make use of.
Bytes pix_header(int w, int h, uint8_t encoding = 0, uint8_t data_offset = 11) {
  return {'P', 'I', 'X', 2, data_offset, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), encoding, 1};
}

void append_le(Bytes& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// data must not point into b itself, since the insertion may move b's storage.
void append(Bytes& b, const uint8_t* data, size_t n) { b.insert(b.end(), data, data + n); }

bool same_palette(const Palette& a, const Palette& b) {
  return std::memcmp(a.rgb, b.rgb, sizeof a.rgb) == 0;
}

struct Geometry {
  int w, h;
};
const Geometry geometries[] = {{320, 200}, {640, 400}, {640, 480}};
}  // namespace

TEST_F(PixTest, RoundTripInEveryGeometry) {
  for (Geometry g : geometries) {
    for (bool noise : {false, true}) {
      SCOPED_TRACE(testing::Message() << g.w << "x" << g.h << (noise ? " noise" : " runs"));
      // save is given no size: the geometry set here decides the width and height that the header
      // must show.
      set_geometry(g.w, g.h);
      size_t n = static_cast<size_t>(g.w) * g.h;
      Bytes pixels = picture(PICTURE_BYTES, noise, static_cast<unsigned>(g.h));
      Palette palette = some_palette(static_cast<unsigned>(g.w));
      save("ROUND.PIX", pixels.data(), palette);

      Bytes f = file("round.pix");
      Bytes header = pix_header(g.w, g.h);
      // Stops here if the file is too short, because the header slice and the length bytes below
      // are read without further checks.
      ASSERT_GE(f.size(), 11u + 768u);
      EXPECT_EQ(Bytes(f.begin(), f.begin() + 11), header);
      // 320 x 200 is 64000 bytes, which fits a 16-bit length; 640 x 400 is already 256000 and
      // needs 32 bits.
      int length_bytes = g.w == 320 ? 2 : 4;
      uint32_t length = 0;
      for (int i = 0; i < length_bytes; ++i) length |= uint32_t{f[11 + i]} << (8 * i);
      // Nothing may be left over: noise in 320 x 200 gives 11 + 2 + 64000 + 768 = 64781 bytes.
      EXPECT_EQ(f.size(), 11u + length_bytes + length + 768u);
      if (noise) {
        EXPECT_EQ(length, n) << "noise is stored unpacked";
      } else {
        EXPECT_LT(length, n / 2);
      }

      Bytes back(PICTURE_BYTES, 0xEE);
      Palette back_palette{};
      ASSERT_TRUE(load("ROUND.PIX", back.data(), back_palette));
      EXPECT_TRUE(std::equal(back.begin(), back.begin() + n, pixels.begin()));
      // In 640 x 480 the picture fills the buffer, so this range is empty and the check holds by
      // itself.
      EXPECT_TRUE(std::all_of(back.begin() + n, back.end(), [](uint8_t b) { return b == 0; })) << "the rest is cleared";
      EXPECT_TRUE(same_palette(back_palette, palette));
    }
  }
}

TEST_F(PixTest, A320PictureFillsTheLeftHalfOfA640Display) {
  set_geometry(320, 200);
  Bytes small = picture(64000, false, 3);
  Palette palette = some_palette(3);
  save("SMALL.PIX", small.data(), palette);

  set_geometry(640, 480);
  Bytes before = marked(PICTURE_BYTES);
  Bytes pixels = before;
  Palette loaded{};
  ASSERT_TRUE(load("SMALL.PIX", pixels.data(), loaded));
  for (int y = 0; y < 200; ++y) {
    // Row 1 moves from byte 320 of the small picture to byte 640 of the display.
    ASSERT_EQ(0, std::memcmp(&pixels[y * 640], &small[y * 320], 320)) << "left half, row " << y;
    ASSERT_TRUE(std::all_of(&pixels[y * 640 + 320], &pixels[y * 640 + 640], [](uint8_t b) { return b == 0; }))
        << "right half, row " << y;
  }
  EXPECT_TRUE(std::all_of(&pixels[200 * 640], pixels.data() + PICTURE_BYTES, [](uint8_t b) { return b == 0; }))
      << "rows 200-479 are cleared";
  EXPECT_TRUE(same_palette(loaded, palette));
}

TEST_F(PixTest, A640PictureSeenIn320x200IsItsLeftHalfWithTheRightBehindIt) {
  set_geometry(640, 480);
  // Noise rather than runs, so that a row or half copied from the wrong place is unlikely to match
  // by chance.
  Bytes big = picture(PICTURE_BYTES, true, 5);
  Palette palette = some_palette(5);
  save("BIG.PIX", big.data(), palette);

  set_geometry(320, 200);
  Bytes pixels(PICTURE_BYTES, 0xEE);
  Palette loaded{};
  ASSERT_TRUE(load("BIG.PIX", pixels.data(), loaded));
  for (int y = 0; y < 200; ++y) {
    ASSERT_EQ(0, std::memcmp(&pixels[y * 320], &big[y * 640], 320)) << "row " << y;
    // The right halves follow as a second block of 64000 bytes: row 1 lands at 64320 and comes
    // from byte 960 of the big picture.
    ASSERT_EQ(0, std::memcmp(&pixels[64000 + y * 320], &big[y * 640 + 320], 320)) << "row " << y;
  }
  // The re-layout covers 640 x 240 = 153600 bytes, but the two blocks of halves fill only 128000;
  // picture rows 200-239 are lost, and rows 240-479 stay as decoded.
  EXPECT_TRUE(std::all_of(&pixels[128000], &pixels[153600], [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::equal(&pixels[153600], pixels.data() + PICTURE_BYTES, &big[153600]));

  // The work buffer holds only 320 x 200 bytes: it gets the visible part.
  Bytes work(64000, 0xEE);
  // load takes no capacity, so the screen's pointers must name this buffer before the call;
  // otherwise it would be filled like a full slot.
  screen.work_area = screen.work_buffer = work.data();
  ASSERT_TRUE(load("BIG.PIX", work.data(), loaded));
  EXPECT_TRUE(std::equal(work.begin(), work.end(), pixels.begin()));
}

TEST_F(PixTest, HeaderlessPixIsUnpackedAsItStandsWithoutReLayout) {
  set_geometry(640, 480);
  Bytes image = picture(64000, false, 9);
  Bytes packed(64000 + RLE_PACK_SLACK);
  size_t n = rle_pack(image.data(), image.size(), packed.data());
  ASSERT_GT(n, 0u);
  // The length field written below has only two bytes.
  ASSERT_LT(n, 65536u);
  Palette palette = some_palette(9);
  Bytes f;
  append_le(f, static_cast<uint32_t>(n), 2);
  append(f, packed.data(), n);
  append(f, palette.rgb, 768);
  put_file("old.pix", f);

  Bytes before = marked(PICTURE_BYTES);
  Bytes pixels = before;
  Palette loaded{};
  ASSERT_TRUE(load("OLD.PIX", pixels.data(), loaded));
  // The rows stay packed together: row 1 is at byte 320, not at 640 as in a re-laid picture.
  EXPECT_TRUE(std::equal(image.begin(), image.end(), pixels.begin()));
  EXPECT_TRUE(std::all_of(pixels.begin() + 64000, pixels.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(same_palette(loaded, palette));
}

TEST_F(PixTest, EncodingOtherThanZeroIsRefused) {
  set_geometry(640, 480);
  Bytes image = picture(PICTURE_BYTES, true, 1);
  Palette palette = some_palette(1);
  // Size, length, data and palette all agree, so only the encoding byte can cause the refusal.
  Bytes f = pix_header(640, 480, 1);
  append_le(f, PICTURE_BYTES, 4);
  append(f, image.data(), image.size());
  append(f, palette.rgb, 768);
  put_file("enc.pix", f);

  Bytes before = marked(PICTURE_BYTES);
  Bytes pixels = before;
  Palette loaded = some_palette(40);
  EXPECT_FALSE(load("ENC.PIX", pixels.data(), loaded));
  // The marked bytes must survive, so the refusal has to come before the destination is cleared.
  EXPECT_EQ(pixels, before);
  EXPECT_TRUE(same_palette(loaded, some_palette(40)));
}

// Damaged files: each loads into an exactly sized buffer (a sanitizer build
// sees any overrun) and must give what its sound part holds.
TEST_F(PixTest, DamagedFilesStayInBounds) {
  Bytes image = picture(64000, false, 2);
  Bytes packed(64000 + RLE_PACK_SLACK);
  size_t packed_n = rle_pack(image.data(), image.size(), packed.data());
  Palette palette = some_palette(2);

  // head is taken by value, so each case extends its own copy. A null palette ends the file right
  // after the data.
  auto with = [](Bytes head, const uint8_t* data, size_t n, const Palette* p) {
    append(head, data, n);
    if (p != nullptr) append(head, p->rgb, 768);
    return head;
  };
  Bytes h320 = pix_header(320, 200);
  Bytes truncated = h320;
  append_le(truncated, static_cast<uint32_t>(packed_n), 2);
  Bytes long_length = h320;
  // This length reaches over the packed data and the palette behind it, so no palette remains to
  // be read.
  append_le(long_length, 65535, 2);
  Bytes huge = pix_header(32767, 32767);
  append_le(huge, 0x7FFFFFFF, 4);
  Bytes negative = pix_header(-320, -200);
  append_le(negative, 64000, 4);
  Bytes negative_length = pix_header(640, 480);
  append_le(negative_length, 0x80000000u, 4);
  Bytes far_offset = pix_header(320, 200, 0, 255);
  Bytes overflowing = h320;  // unpacks to far more than any buffer
  Bytes runs;
  for (int i = 0; i < 4000; ++i) runs.insert(runs.end(), {0xFF, 7});
  // The length is true here, so the palette must still be found behind the data even though
  // unpacking stops early.
  append_le(overflowing, static_cast<uint32_t>(runs.size()), 2);

  struct Case {
    const char* what;
    Bytes file;
    // 1000 is far below what half the packed data yields, about 32000 bytes, so the check does not
    // depend on where decoding breaks off.
    size_t sound;        // leading picture bytes that must equal image
    bool palette_read;
    bool refused;        // nothing changes
  } cases[] = {
      {"truncated data", with(truncated, packed.data(), packed_n / 2, nullptr), 1000, false, false},
      {"stored length longer than the file", with(long_length, packed.data(), packed_n, &palette), 1000, false, false},
      {"huge sizes and length", with(huge, image.data(), 5000, &palette), 0, false, true},
      {"negative sizes", with(negative, image.data(), image.size(), &palette), 0, false, true},
      {"negative length", with(negative_length, image.data(), 100, &palette), 0, false, false},
      {"data offset past the end", far_offset, 0, false, true},
      {"runs past the destination", with(overflowing, runs.data(), runs.size(), &palette), 0, true, false},
      {"header only", pix_header(640, 480), 0, false, true},
      {"three bytes", {'P', 'I', 'X'}, 0, false, true},
      {"empty file", {}, 0, false, true},
  };
  for (Geometry g : geometries) {
    set_geometry(g.w, g.h);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " in " << g.w << "x" << g.h);
      put_file("bad.pix", c.file);
      // The second size stands for the work buffer; in 640 x 480 both are equal and the slot case
      // simply runs twice.
      for (size_t capacity : {size_t{PICTURE_BYTES}, static_cast<size_t>(g.w) * g.h}) {
        Bytes pixels(capacity, 0xEE);
        Palette loaded = some_palette(50);
        if (capacity != PICTURE_BYTES) screen.work_area = screen.work_buffer = pixels.data();
        EXPECT_EQ(load("BAD.PIX", pixels.data(), loaded), !c.refused);
        // Reset before the continue below, as pixels is freed at the end of each pass and the next
        // load must not see its address.
        screen.work_area = screen.work_buffer = nullptr;
        if (c.refused) {
          EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0xEE; }));
          EXPECT_TRUE(same_palette(loaded, some_palette(50)));
          continue;
        }
        // In a 640-wide display only the first 320 of the 1000 sound bytes would stay in place.
        if (g.w == 320) {  // no re-layout moves the sound part
          EXPECT_TRUE(std::equal(image.begin(), image.begin() + c.sound, pixels.begin()));
        }
        // Checked both ways: where palette_read is false, the file's palette must not turn up in
        // loaded.
        EXPECT_EQ(same_palette(loaded, palette), c.palette_read);
      }
    }
  }
}
