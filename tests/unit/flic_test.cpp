// FLI/FLC playback against files made by an encoder of the test's own: every
// chunk type frame by frame, the header's speed and first-frame rules, the
// colour packets and their scaling, frames of other types, the restart, the
// stop keys, and damaged files that must end cleanly inside their buffers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include "input/input.h"
#include "machine/dos/dos_files.h"
#include "machine/pc/pc.h"
#include "program_fixture.h"
#include "show/animation_player.h"
#include "temp_dir.h"

namespace {
using Bytes = std::vector<uint8_t>;

// ---- The encoder -------------------------------------------------------------

void put16(Bytes& b, unsigned v) {
  // Low byte first, as both file formats store numbers. Bits above the low 16 are dropped, so
  // put16(b, 0x8000 | 0x66) appends 66 80 and a negative count must be masked or cast by the
  // caller's arithmetic.
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Overwrites four bytes in place, lowest first, without growing the buffer: at + 3 must already
// lie inside it. The header fields known late and the damage in the bad-file cases are both
// written this way.
void set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A chunk: size (padded to even), type, body.
Bytes chunk(uint16_t type, const Bytes& body) {
  Bytes c;
  // The stored size covers the 6-byte chunk header and any padding. A body of 3 gives 10 & ~1 = 10
  // and a body of 4 gives 11 & ~1 = 10, so both chunks really are 10 bytes long.
  put32(c, static_cast<uint32_t>((6 + body.size() + 1) & ~size_t{1}));
  put16(c, type);
  c.insert(c.end(), body.begin(), body.end());
  // The header is even, so this pads exactly when the body is odd and keeps the real length equal
  // to the size stored above. Without it the next chunk would start one byte before the place the
  // size points to.
  if (c.size() % 2) c.push_back(0);
  return c;
}

// The default type marks a picture frame. Tests pass another type to make a frame that must be
// passed over even though its chunks are valid.
Bytes frame(const std::vector<Bytes>& chunks, uint16_t type = 0xF1FA) {
  Bytes f;
  // The frame size includes its own 16-byte header, so a frame without chunks still says 16.
  size_t size = 16;
  for (const Bytes& c : chunks) size += c.size();
  put32(f, static_cast<uint32_t>(size));
  put16(f, type);
  put16(f, static_cast<unsigned>(chunks.size()));
  // Size, type and chunk count fill 8 bytes; the other 8 of the header stay zero. The resize must
  // come before the chunks are appended, or they would start inside the header.
  f.resize(16, 0);
  for (const Bytes& c : chunks) f.insert(f.end(), c.begin(), c.end());
  return f;
}

// The whole file; an FLC may carry a prefix between header and first frame.
Bytes flic(bool flc, int width, int height, uint32_t speed, const std::vector<Bytes>& frames,
           const Bytes& prefix = {}) {
  // All 128 header bytes exist from the start, so the fields below are set by offset and those not
  // set read as zero.
  Bytes h(128, 0);
  // The file type is a little-endian word: 0xAF11 for an FLI, turned into 0xAF12 for an FLC by
  // changing the low byte alone.
  h[4] = 0x11;
  h[5] = 0xAF;
  if (flc) h[4] = 0x12;
  h[6] = static_cast<uint8_t>(frames.size());
  h[7] = static_cast<uint8_t>(frames.size() >> 8);
  h[8] = static_cast<uint8_t>(width);
  h[9] = static_cast<uint8_t>(width >> 8);
  h[10] = static_cast<uint8_t>(height);
  h[11] = static_cast<uint8_t>(height >> 8);
  h[12] = 8;
  if (flc) {
    // An FLC holds its speed as 32 bits and names the offset of its first frame; an FLI has only a
    // 16-bit speed here, and its frames follow the header directly.
    set32(h, 16, speed);
    set32(h, 80, static_cast<uint32_t>(128 + prefix.size()));
  } else {
    h[16] = static_cast<uint8_t>(speed);
    h[17] = static_cast<uint8_t>(speed >> 8);
  }
  h.insert(h.end(), prefix.begin(), prefix.end());
  for (const Bytes& f : frames) h.insert(h.end(), f.begin(), f.end());
  // The total length goes in last, once the prefix and the frames have been appended. Bytes a test
  // adds to the result afterwards are not counted in it.
  set32(h, 0, static_cast<uint32_t>(h.size()));
  return h;
}

struct Packet {
  int skip;
  Bytes rgb;  // 3 bytes per entry
};
// The body of a colour chunk. Each skip counts from the end of the packet before, not from entry
// 0: skips 0 and 16 with 16 entries each land on entries 0 to 15 and 32 to 47.
Bytes colours(const std::vector<Packet>& packets) {
  Bytes b;
  put16(b, static_cast<unsigned>(packets.size()));
  for (const Packet& p : packets) {
    b.push_back(static_cast<uint8_t>(p.skip));
    b.push_back(static_cast<uint8_t>(p.rgb.size() / 3));  // 256 becomes 0
    b.insert(b.end(), p.rgb.begin(), p.rgb.end());
  }
  return b;
}

// Length of the run of equal bytes at p[0], at most limit.
int run_at(const uint8_t* p, int left, int limit) {
  // A run has at least its own first byte, so left must be 1 or more. The test on left comes
  // before p[n] is read, which keeps the scan inside the row.
  int n = 1;
  while (n < left && n < limit && p[n] == p[0]) ++n;
  return n;
}

// Type 15: per row a packet count, then runs (+n, value) and literals (-n, bytes).
Bytes byte_run(const Bytes& pic, int w, int h) {
  Bytes b;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = pic.data() + y * w;
    Bytes packets;
    int count = 0;
    // The loop header counts packets, and the continue after a run passes through it too. The
    // count cannot be written before the packets, so they are gathered apart and appended behind
    // it.
    for (int x = 0; x < w; ++count) {
      // The count is a signed byte whose sign tells runs from literals, hence the limit of 127; a
      // longer run simply becomes several packets.
      int run = run_at(row + x, w - x, 127);
      // Only three equal bytes or more become a run; pairs stay in the literal. The row 5 5 5 5 1
      // 2 gives count 2, then 4 5 for the run and 0xFE 1 2 for the literal of two.
      if (run >= 3) {
        packets.push_back(static_cast<uint8_t>(run));
        packets.push_back(row[x]);
        x += run;
        continue;
      }
      // The literal grows until three equal bytes start at its end, so that the next pass can pack
      // those as a run.
      int n = 0;
      while (x + n < w && n < 127 && run_at(row + x + n, w - x - n, 3) < 3) ++n;
      if (n == 0) n = 1;
      packets.push_back(static_cast<uint8_t>(-n));
      packets.insert(packets.end(), row + x, row + x + n);
      x += n;
    }
    // One byte is enough for the 320 columns used here: the densest mix, a single byte before each
    // run of three, makes 2 packets per 4 pixels, or 160.
    b.push_back(static_cast<uint8_t>(count));
    b.insert(b.end(), packets.begin(), packets.end());
  }
  return b;
}

bool row_same(const Bytes& a, const Bytes& b, int w, int y) {
  return std::equal(a.begin() + y * w, a.begin() + (y + 1) * w, b.begin() + y * w);
}

// Type 12: one group from the first to the last changed row; per line packets of
// a column skip and a literal (+n) or a run (-n).
Bytes line_delta(const Bytes& prev, const Bytes& cur, int w, int h) {
  // Trims unchanged rows at both ends. For equal pictures first reaches h, and the chunk then says
  // row 0 with 0 rows and has no line data. Unchanged rows between the two ends are still written,
  // each with a packet count of 0.
  int first = 0, last = h - 1;
  while (first < h && row_same(prev, cur, w, first)) ++first;
  while (last > first && row_same(prev, cur, w, last)) --last;
  Bytes b;
  put16(b, static_cast<unsigned>(first == h ? 0 : first));
  put16(b, static_cast<unsigned>(first == h ? 0 : last - first + 1));
  for (int y = first; y <= last && first < h; ++y) {
    const uint8_t* p = prev.data() + y * w;
    const uint8_t* c = cur.data() + y * w;
    Bytes packets;
    int count = 0, x = 0;
    for (;; ++count) {
      int d = x;
      while (d < w && p[d] == c[d]) ++d;
      // Leaves before count goes up: unchanged pixels at the end of a row need no packet.
      if (d == w) break;
      // The skip is a single byte. If the next change is 300 pixels on, this one stops at 255, on
      // a pixel that has not changed, and the following packet skips the rest.
      int skip = std::min(d - x, 255);
      x += skip;
      packets.push_back(static_cast<uint8_t>(skip));
      // The run is looked for in the new picture alone, so it may cover pixels that did not
      // change. That costs nothing, since it writes the values they should have anyway.
      int run = run_at(c + x, w - x, 127);
      if (run >= 3) {
        // The signs are the reverse of type 15: here a negative count repeats one byte and a
        // positive one copies.
        packets.push_back(static_cast<uint8_t>(-run));
        packets.push_back(c[x]);
        x += run;
      } else {
        int n = 0;
        while (x + n < w && n < 127 && p[x + n] != c[x + n]) ++n;
        // Happens after a capped skip, when the pixel at x is unchanged. Writing that one pixel
        // again moves x on; a literal of 0 would leave the loop standing still if the skip were 0
        // next time.
        if (n == 0) n = 1;
        packets.push_back(static_cast<uint8_t>(n));
        packets.insert(packets.end(), c + x, c + x + n);
        x += n;
      }
    }
    b.push_back(static_cast<uint8_t>(count));
    b.insert(b.end(), packets.begin(), packets.end());
  }
  return b;
}

// Type 7: per changed line an optional row-skip word, an optional last-pixel
// word (odd widths), the packet count; packets of word literals (+n) or word runs (-n).
Bytes word_delta(const Bytes& prev, const Bytes& cur, int w, int h) {
  Bytes lines;
  // count takes in only the rows that carry packets, not the skipped ones. An odd width leaves one
  // pixel outside the pairs, which needs its own word.
  int count = 0, skipped = 0, pairs = w / 2;
  for (int y = 0; y < h; ++y) {
    if (row_same(prev, cur, w, y)) {
      ++skipped;
      continue;
    }
    // The top two bits tell the words before a line apart: 11 is a row skip, 10 the last pixel, 00
    // the packet count. One skipped row is written as 0xFFFF, two as 0xFFFE. Unchanged rows at the
    // bottom are never written, because no changed row follows to flush them.
    if (skipped > 0) put16(lines, static_cast<unsigned>(-skipped) & 0xFFFF);
    skipped = 0;
    ++count;
    const uint8_t* p = prev.data() + y * w;
    const uint8_t* c = cur.data() + y * w;
    if (w % 2 && p[w - 1] != c[w - 1]) put16(lines, 0x8000u | c[w - 1]);
    auto word = [&](const uint8_t* r, int i) { return r[2 * i] | r[2 * i + 1] << 8; };
    Bytes packets;
    int n_packets = 0, i = 0;
    for (;; ++n_packets) {
      int d = i;
      while (d < pairs && word(p, d) == word(c, d)) ++d;
      if (d == pairs) break;
      // The skip is stored in bytes but counted in pairs, so 127 pairs become 254, the largest
      // even number a byte holds. As in line_delta, a capped skip lands on something unchanged.
      int skip = std::min(d - i, 127);
      i += skip;
      packets.push_back(static_cast<uint8_t>(2 * skip));
      int run = 1;
      while (i + run < pairs && run < 127 && word(c, i + run) == word(c, i)) ++run;
      // Two equal words are enough for a run here: it takes 3 bytes against 5 for the literal.
      if (run >= 2) {
        packets.push_back(static_cast<uint8_t>(-run));
        packets.push_back(c[2 * i]);
        packets.push_back(c[2 * i + 1]);
        i += run;
      } else {
        int n = 0;
        while (i + n < pairs && n < 127 && word(p, i + n) != word(c, i + n)) ++n;
        if (n == 0) n = 1;
        packets.push_back(static_cast<uint8_t>(n));
        packets.insert(packets.end(), c + 2 * i, c + 2 * (i + n));
        i += n;
      }
    }
    // This may be 0: in an odd width, a row whose last pixel alone changed has the last-pixel word
    // and no packets.
    put16(lines, static_cast<unsigned>(n_packets));
    lines.insert(lines.end(), packets.begin(), packets.end());
  }
  Bytes b;
  // The number of lines stands at the front but is known only after the last row, so the lines are
  // built in a buffer of their own.
  put16(b, static_cast<unsigned>(count));
  b.insert(b.end(), lines.begin(), lines.end());
  return b;
}

// ---- Pictures ------------------------------------------------------------------

// Blocky noise: runs of a few colours, and some single pixels.
Bytes picture(int w, int h, unsigned seed) {
  // The output of mt19937 for a given seed is fixed by the C++ standard, so each seed gives the
  // same picture on every run and a failure can be repeated.
  std::mt19937 random(seed);
  Bytes p(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < p.size();) {
    // Values are 1 to 7, never 0, so the black frame of chunk 13 cannot be mistaken for one of
    // these pictures. The blocks are 1 to 9 pixels long and run on over row ends.
    uint8_t v = static_cast<uint8_t>(random() % 7 + 1);
    for (size_t k = random() % 9 + 1; k > 0 && i < p.size(); --k) p[i++] = v;
  }
  return p;
}

// The picture with a few rectangles changed and a few single pixels.
Bytes changed(Bytes p, int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  for (int r = 0; r < 3; ++r) {
    int x0 = random() % w, y0 = random() % h;
    int x1 = std::min(w, x0 + 1 + static_cast<int>(random() % 40));
    int y1 = std::min(h, y0 + 1 + static_cast<int>(random() % 30));
    // Every third column of a rectangle gets its own value, v + x. Right of column 0 no three
    // neighbours are equal, which forces the literal packets, while the single pixels below force
    // short ones with skips.
    uint8_t v = static_cast<uint8_t>(random() % 200 + 20);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) p[y * w + x] = static_cast<uint8_t>(v + (x % 3 == 0 ? x : 0));
  }
  for (int k = 0; k < 5; ++k) p[random() % p.size()] = static_cast<uint8_t>(random());
  p[static_cast<size_t>(w) * h - 1] ^= 0x55;  // the last pixel too (odd widths)
  return p;
}

Bytes ramp_rgb(int entries, int scale) {
  Bytes rgb;
  // Components step by 7 and wrap at the top of the scale: with scale 1 the tenth is 63 and the
  // next 70 - 64 = 6. Scale 1 stays within 0 to 63, scale 4 within 0 to 255.
  for (int i = 0; i < entries * 3; ++i) rgb.push_back(static_cast<uint8_t>(i * 7 % (64 * scale)));
  return rgb;
}

// ---- The fixture -----------------------------------------------------------------

class FlicTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Kept so that TearDown can go back; the tests open their files by bare name from the
    // temporary directory.
    dos_getcwd(saved_cwd, sizeof saved_cwd);
    host_dir = make_temp_dir("flictest");
    ASSERT_FALSE(host_dir.empty());
    ASSERT_TRUE(enter_host_dir(host_dir));
  }
  void TearDown() override {
    // Undoes SetUp in reverse: keys are released and the directory is left before it is deleted,
    // while the base fixture is still up.
    let_go_of_every_key();
    dos_chdir(saved_cwd);
    std::filesystem::remove_all(host_dir);
    ProgramTest::TearDown();
  }
  // With FLIC_KEEP_FILES set to a directory, every file made is also kept
  // there (that is how the fuzz seed corpus was made).
  void put_file(const char* name, const Bytes& bytes) {
    auto write = [&](const std::string& path) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(host_dir + "/" + name);
    // Static, so the number runs on through all tests of the process. Many cases reuse one name,
    // and without the number each would overwrite the file kept before it.
    static int kept = 0;
    if (const char* keep = getenv("FLIC_KEEP_FILES")) write(std::string(keep) + "/" + std::to_string(++kept) + "-" + name);
  }
  // The destination with a guard band around the frame area of row_length x rows.
  struct Canvas {
    Bytes bytes;
    int row_length, rows;
    // The first pixel lies behind the 64 guard bytes. A write before the area or after its last
    // row hits a guard; a write past a row's end but inside the area shows only in the comparison
    // of pixels.
    uint8_t* at() { return bytes.data() + 64; }
    bool guards_intact() const {
      for (size_t i = 0; i < 64; ++i)
        if (bytes[i] != 0xEE || bytes[bytes.size() - 1 - i] != 0xEE) return false;
      return true;
    }
    // The frame's w x h area at the top left.
    Bytes area(int w, int h) const {
      Bytes a;
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = bytes.data() + 64 + y * row_length;
        a.insert(a.end(), row, row + w);
      }
      return a;
    }
  };
  static Canvas canvas(int row_length, int rows, uint8_t fill) {
    // The 128 extra bytes are the two guard bands of 64. The whole buffer gets the fill first and
    // the guards are painted over it afterwards.
    Canvas c{Bytes(static_cast<size_t>(row_length) * rows + 128, fill), row_length, rows};
    std::fill(c.bytes.begin(), c.bytes.begin() + 64, 0xEE);
    std::fill(c.bytes.end() - 64, c.bytes.end(), 0xEE);
    return c;
  }
  // The held-key table outlives the handler: clear it for the next test.
  static void let_go_of_every_key() {
    // The handler has to be in place for the release codes to reach the key table. Each code is
    // released twice, plain and behind the 0xE0 prefix, so that right Ctrl (E0 1D) is let go as
    // well as left Ctrl (1D).
    install_key_handler();
    for (int code = 1; code < 128; ++code) {
      machine_keyboard_irq(static_cast<uint8_t>(code | 0x80));
      machine_keyboard_irq(0xE0);
      machine_keyboard_irq(static_cast<uint8_t>(code | 0x80));
    }
    remove_key_handler();
  }
  // 256 entries of three components each.
  static Bytes dac() { return Bytes(machine.dac, machine.dac + 768); }

  std::string host_dir;
  char saved_cwd[1024];
};

// ---- Chunk types, frame by frame ---------------------------------------------------

TEST_F(FlicTest, EveryChunkTypeDecodesFrameByFrame) {
  struct Case {
    bool flc;
    int w, h;
    int row_length, rows;  // the destination
  } cases[] = {
      {true, 320, 200, 320, 200},
      {false, 320, 200, 320, 200},
      {true, 37, 23, 320, 200},   // odd width: the last-pixel word
      {false, 320, 200, 640, 480},
      {true, 320, 200, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.flc ? "FLC " : "FLI ") << c.w << "x" << c.h << " in "
                                    << c.row_length << "x" << c.rows);
    std::vector<Bytes> pics{picture(c.w, c.h, 1)};
    // Each picture is made from the one before, so the deltas form a chain: a frame decoded
    // wrongly also spoils the comparison of those after it.
    for (unsigned k = 1; k < 4; ++k) pics.push_back(changed(pics.back(), c.w, c.h, k));
    uint16_t delta = c.flc ? 7 : 12;
    auto delta_of = [&](int k) {
      return c.flc ? word_delta(pics[k - 1], pics[k], c.w, c.h) : line_delta(pics[k - 1], pics[k], c.w, c.h);
    };
    // Made from a seed of its own and shown after the black frame, so nothing of the delta frames
    // can help the uncompressed chunk to pass.
    Bytes raw = picture(c.w, c.h, 9);
    std::vector<Bytes> frames{
        frame({chunk(15, byte_run(pics[0], c.w, c.h))}),
        frame({chunk(delta, delta_of(1))}),
        frame({chunk(delta, delta_of(2))}),
        frame({chunk(delta, delta_of(3))}),
        frame({chunk(13, {})}),
        frame({chunk(16, raw)}),
        frame({}),  // an empty frame changes nothing
    };
    std::vector<Bytes> want{pics[0], pics[1], pics[2], pics[3], Bytes(pics[0].size(), 0), raw, raw};
    put_file("ANIM.FLX", flic(c.flc, c.w, c.h, 0, frames));
    Animation* a = open_animation("ANIM.FLX");
    ASSERT_NE(a, nullptr);
    Canvas dest = canvas(c.row_length, c.rows, 0xCD);
    for (size_t k = 0; k < frames.size(); ++k) {
      ASSERT_TRUE(play_frame(*a, dest.at(), c.row_length, c.rows)) << "frame " << k;
      EXPECT_EQ(dest.area(c.w, c.h), want[k]) << "frame " << k;
    }
    EXPECT_TRUE(dest.guards_intact());
    // Outside the frame's area the destination is untouched.
    Bytes right = dest.area(c.row_length, c.rows);
    // Counted rather than asserted pixel by pixel, so a stray write gives one failure with a
    // total. Where the frame fills the whole destination, nothing is outside and the guards do
    // this work.
    size_t outside = 0;
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < c.row_length; ++x)
        if ((x >= c.w || y >= c.h) && right[y * c.row_length + x] != 0xCD) ++outside;
    EXPECT_EQ(outside, 0u);
    close_animation(a);
  }
}

// An FLC speed is in milliseconds and becomes 70ths of a second: 100 gives 100 * 70 / 1000 = 7.
// The result is held between 1 and 0xFFFF. An FLI speed is taken as it stands, 0 included.
TEST_F(FlicTest, HeaderGivesSpeedAndFirstFrame) {
  struct Case {
    bool flc;
    uint32_t speed;
    uint16_t want;
  } cases[] = {
      {true, 10, 1},  // 70 / 100 would be 0: at least 1
      {true, 100, 7},
      {true, 0, 1},
      {true, 1000, 70},
      {true, 0xFFFFFFFF, 0xFFFF},
      {false, 5, 5},
      {false, 0, 0},
  };
  for (const Case& c : cases) {
    put_file("S.FLC", flic(c.flc, 8, 4, c.speed, {frame({chunk(13, {})})}));
    Animation* a = open_animation("S.FLC");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, c.want) << c.speed;
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->height, 4);
    EXPECT_EQ(a->first_frame, 128);
    close_animation(a);
  }
}

TEST_F(FlicTest, FlcStartsAtItsFirstFrameOffsetAndRestartsThere) {
  Bytes one(8 * 4, 0x11), two(8 * 4, 0x22);
  // A prefix that, read as a frame, would draw 0x77.
  Bytes prefix = frame({chunk(16, Bytes(32, 0x77))}, 0xF100);
  // The prefix is 16 + 6 + 32 = 54 bytes, so the first frame is at 182. Starting or restarting at
  // 128 would play the prefix as a frame in place of the first picture.
  put_file("P.FLC", flic(true, 8, 4, 10, {frame({chunk(16, one)}), frame({chunk(16, two)})}, prefix));
  Animation* a = open_animation("P.FLC");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->first_frame, static_cast<long>(128 + prefix.size()));
  Canvas dest = canvas(8, 4, 0);
  // Five frames from a clip of two pass the end twice, so the restart itself is shown to be
  // repeatable. The fifth is the first frame of the third round, which leaves current_frame at 1.
  for (const Bytes* want : {&one, &two, &one, &two, &one}) {
    ASSERT_TRUE(play_frame(*a, dest.at(), 8, 4));
    EXPECT_EQ(dest.area(8, 4), *want);
  }
  EXPECT_EQ(a->current_frame, 1);
  close_animation(a);
}

TEST_F(FlicTest, FramesOfAnotherTypeCountButDrawNothing) {
  Bytes one(8 * 4, 0x11);
  // The ring frame of an FLI is never reached: the restart comes after `frames`.
  Bytes ring = frame({chunk(16, Bytes(32, 0x99))});
  // The header counts two frames; the ring frame is appended afterwards and so is in neither the
  // count nor the stored length. Its 0x99 would show up if the third call read on instead of
  // restarting.
  Bytes file = flic(false, 8, 4, 0, {frame({chunk(16, one)}), frame({chunk(16, Bytes(32, 0x55))}, 0xF100)});
  file.insert(file.end(), ring.begin(), ring.end());
  put_file("T.FLI", file);
  Animation* a = open_animation("T.FLI");
  ASSERT_NE(a, nullptr);
  Canvas dest = canvas(8, 4, 0);
  ASSERT_TRUE(play_frame(*a, dest.at(), 8, 4));
  EXPECT_EQ(a->current_frame, 1);
  ASSERT_TRUE(play_frame(*a, dest.at(), 8, 4));
  EXPECT_EQ(a->current_frame, 0) << "counted, and the restart follows";
  EXPECT_EQ(dest.area(8, 4), one);
  ASSERT_TRUE(play_frame(*a, dest.at(), 8, 4));
  EXPECT_EQ(dest.area(8, 4), one);
  close_animation(a);
}

// ---- Colours -----------------------------------------------------------------------

TEST_F(FlicTest, ColourPacketsSkipAndScale) {
  // Every component starts as 9, so an entry written by mistake shows up as well as one left out.
  Bytes base(768, 9);
  struct Case {
    const char* what;
    uint16_t type;
    std::vector<Packet> packets;
    std::vector<std::pair<int, int>> set;  // entries [first, last] expected written
    int divide;                             // written value = file value / divide
  } cases[] = {
      {"two packets", 11, {{0, ramp_rgb(16, 1)}, {16, ramp_rgb(16, 1)}}, {{0, 15}, {32, 47}}, 1},
      {"256-level", 4, {{0, ramp_rgb(16, 4)}, {16, ramp_rgb(16, 4)}}, {{0, 15}, {32, 47}}, 4},
      {"count 0 is 256", 11, {{0, ramp_rgb(256, 1)}}, {{0, 255}}, 1},
      {"the index wraps", 11, {{250, ramp_rgb(10, 1)}}, {{250, 255}, {0, 3}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("C.FLC", flic(true, 8, 4, 10, {frame({chunk(c.type, colours(c.packets))})}));
    std::copy(base.begin(), base.end(), machine.dac);
    Animation* a = open_animation("C.FLC");
    ASSERT_NE(a, nullptr);
    Canvas dest = canvas(8, 4, 0);
    ASSERT_TRUE(play_frame(*a, dest.at(), 8, 4));
    put_frame_colours(a->colours);
    close_animation(a);
    Bytes want = base;
    Bytes values;
    for (const Packet& p : c.packets) values.insert(values.end(), p.rgb.begin(), p.rgb.end());
    // v runs on through the values in file order while the ranges name the entries they belong to.
    // In the wrapping case 10 entries from 250 fill 250 to 255 with the first 18 values, and entry
    // 0 takes value 18.
    size_t v = 0;
    for (auto [first, last] : c.set)
      for (int i = first; i <= last; ++i)
        for (int k = 0; k < 3; ++k) want[3 * i + k] = static_cast<uint8_t>(values[v++] / c.divide);
    EXPECT_EQ(dac(), want);
  }
}

// The DAC holds 6 bits per component. Type 4 must bring 255 down to 63, while type 11 is already
// on that scale and must pass 63 unchanged.
TEST_F(FlicTest, FullComponentsReachTheTopOfBothScales) {
  for (auto [type, value] : {std::pair{uint16_t{4}, uint8_t{255}}, std::pair{uint16_t{11}, uint8_t{63}}}) {
    put_file("F.FLC", flic(true, 8, 4, 10, {frame({chunk(type, colours({{0, Bytes(3, value)}}))})}));
    Animation* a = open_animation("F.FLC");
    ASSERT_NE(a, nullptr);
    Canvas dest = canvas(8, 4, 0);
    ASSERT_TRUE(play_frame(*a, dest.at(), 8, 4));
    put_frame_colours(a->colours);
    close_animation(a);
    EXPECT_EQ(dac()[0], 63) << type;
  }
}

// ---- Playing -------------------------------------------------------------------------

class FlicPlayTest : public FlicTest {
 protected:
  void SetUp() override {
    FlicTest::SetUp();
    // Each frame is one flat value, 0x10 to 0x40, and sets colour 0 to 1 to 4. One look at the
    // work buffer or the palette therefore tells which frame was the last one.
    for (int k = 0; k < 4; ++k) pics.push_back(Bytes(320 * 200, static_cast<uint8_t>(0x10 * (k + 1))));
    std::vector<Bytes> frames;
    for (int k = 0; k < 4; ++k) {
      Bytes rgb(3, static_cast<uint8_t>(k + 1));
      frames.push_back(frame({chunk(11, colours({{0, rgb}})), chunk(15, byte_run(pics[k], 320, 200))}));
    }
    put_file("CLIP.FLI", flic(false, 320, 200, 2, frames));
  }
  Bytes work() const { return Bytes(screen.work_buffer, screen.work_buffer + 320 * 200); }
  std::vector<Bytes> pics;
};

TEST_F(FlicPlayTest, PlaysEveryFrameOnceAndKeepsTheLastInTheSlot) {
  PictureSlot& slot = current_picture();
  ASSERT_TRUE(load_animation("CLIP.FLI", slot));
  // The fourth picture also shows that playback stopped at the end: one frame more would have
  // restarted the clip and left the first.
  EXPECT_EQ(work(), pics[3]);
  EXPECT_TRUE(std::equal(pics[3].begin(), pics[3].end(), slot.pixels));
  EXPECT_EQ(slot.palette.rgb[0], 4);
  EXPECT_EQ(slot.palette.rgb[2], 4);
  EXPECT_FALSE(machine_keyboard_hooked()) << "the key handler is removed";
}

TEST_F(FlicPlayTest, WhatIsNoAnimationLeavesTheSlotAlone) {
  // Long enough for a whole header, but the type word reads 0x4242, so the file must be refused
  // for its type and not for its length.
  put_file("NOT.FLC", Bytes(300, 0x42));
  PictureSlot& slot = current_picture();
  slot.pixels[0] = 0x5A;
  for (const char* name : {"NOT.FLC", "MISSING.FLC"}) {
    EXPECT_FALSE(load_animation(name, slot)) << name;
    EXPECT_EQ(slot.pixels[0], 0x5A) << name;
  }
}

TEST_F(FlicPlayTest, StopKeysEndThePlaybackAfterTheFrameOfThatPass) {
  struct Case {
    const char* what;
    std::vector<uint8_t> scan_bytes;
    bool stops;
  } cases[] = {
      {"Esc", {0x01}, true},
      {"Space", {0x39}, true},
      {"Enter", {0x1C}, true},
      {"left Ctrl", {0x1D}, true},
      {"right Ctrl", {0xE0, 0x1D}, true},
      {"A", {0x1E}, false},
      {"Esc pressed and let go", {0x01, 0x81}, false},
      {"keypad Enter is not Enter", {0xE0, 0x1C}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The keys go down before playback starts and stay down unless their release is in the list.
    // The first frame is still shown, since the keys count only after the frame of a pass.
    install_key_handler();
    for (uint8_t b : c.scan_bytes) ASSERT_TRUE(machine_keyboard_irq(b));
    ASSERT_TRUE(play_animation("CLIP.FLI", false, 0));
    EXPECT_EQ(work(), c.stops ? pics[0] : pics[3]);
    // A key left down would stop the playback of the next case at its first frame.
    let_go_of_every_key();
  }
}

// A stop key that comes in the middle of a long frame time ends the wait
// (the frame time of 0xFFFF would keep the user waiting a quarter of an
// hour), and the next pass still shows its frame: a key during the wait of
// the second-to-last frame keeps the last one, a key during the first
// frame's wait of three keeps the second.
TEST_F(FlicPlayTest, StopKeyDuringTheFrameTime) {
  // Static because the interrupt handler below is a lambda without captures, the only kind that
  // converts to a plain function pointer; it cannot reach ordinary locals.
  static int ticks_left;
  static InterruptHandler timer;
  Bytes one(8 * 4, 1), two(8 * 4, 2), three(8 * 4, 3);
  struct Case {
    std::vector<Bytes> frames;
    uint8_t kept;
  } cases[] = {{{one, two}, 2}, {{one, two, three}, 2}};
  for (const Case& c : cases) {
    std::vector<Bytes> frames;
    for (const Bytes& f : c.frames) frames.push_back(frame({chunk(16, f)}));
    put_file("SLOW.FLI", flic(false, 8, 4, 0xFFFF, frames));
    ticks_left = 200;
    // The handler in place is saved and called first on each tick, so the rest of the timer chain
    // goes on. It must be put back before the next case saves the vector again, or the lambda
    // would call itself.
    timer = get_interrupt_vector(0x1C);
    set_interrupt_vector(0x1C, [] {
      timer();
      // Esc goes down on the 200th tick, far inside a wait of 65535. Later ticks take the counter
      // below 0 and press nothing more.
      if (--ticks_left == 0) machine_keyboard_irq(0x01);
    });
    uint32_t start = read_ticks();
    EXPECT_TRUE(play_animation("SLOW.FLI", false, 0));
    set_interrupt_vector(0x1C, timer);
    EXPECT_LT(read_ticks() - start, 2u * 0xFFFF) << "the frame time was cut short";
    EXPECT_EQ(screen.work_buffer[0], c.kept) << c.frames.size() << " frames: the next pass's frame is shown";
    let_go_of_every_key();
  }
}

TEST_F(FlicPlayTest, TimeLimitAndRepeat) {
  uint32_t start = read_ticks();
  // One pass of four frames at speed 2 is about 8 ticks, so reaching 60 needs the clip to start
  // over several times.
  EXPECT_TRUE(play_animation("CLIP.FLI", true, 60));
  EXPECT_GE(read_ticks() - start, 60u) << "played on past the last frame until the limit";
}

// ---- Damaged files ---------------------------------------------------------------------

TEST_F(FlicTest, DamagedFilesEndCleanly) {
  Bytes one = picture(32, 16, 3), two = changed(one, 32, 16, 4);
  Bytes good = flic(true, 32, 16, 10,
                    {frame({chunk(15, byte_run(one, 32, 16))}), frame({chunk(7, word_delta(one, two, 32, 16))})});
  // Offset of the second frame: the file header, the first frame's header and its only chunk. The
  // damage is placed relative to this, so the first frame stays whole in those cases.
  size_t frame2 = 128 + 16 + chunk(15, byte_run(one, 32, 16)).size();
  constexpr uint32_t AT_END = 0xFFFFFFFF;  // the file's length
  // The sizes fall into two groups. One smaller than its own header (16 for a frame, 6 for a
  // chunk) ends the frame with nothing drawn; one too large, or negative when read as signed, is
  // held to what the file has, so the second picture still appears. The 32-bit values at offsets 4
  // and frame2 + 4 also cover the type word and repeat it unchanged: 0xFFFFF1FA keeps type 0xF1FA
  // and sets the count to 0xFFFF.
  struct Case {
    const char* what;
    size_t at;      // where a 32-bit value is put (0: nothing)
    uint32_t value;
    size_t cut;     // the file is cut to this length (0: not cut)
    bool played;
    const Bytes* shows;  // the frame left in the destination (nullptr: not checked)
  } cases[] = {
      {"frames = 0", 4, 0xAF12, 0, false, nullptr},
      {"first frame past the end", 80, 100000, 0, false, nullptr},
      {"first frame at the file's end", 80, AT_END, 0, false, nullptr},
      {"header cut short", 0, 0, 100, false, nullptr},
      {"cut in the first frame", 0, 0, 128 + 40, true, nullptr},
      {"cut in the second frame's header", 0, 0, frame2 + 8, true, &one},
      {"cut in the second frame's chunk", 0, 0, frame2 + 30, true, nullptr},
      {"frame size 0", frame2, 0, 0, true, &one},
      {"frame size too small", frame2, 10, 0, true, &one},
      {"frame size negative", frame2, 0xFFFFFFF0u, 0, true, &two},
      {"frame size past the file", frame2, 0x7FFFFFFF, 0, true, &two},
      {"chunk size 0", frame2 + 16, 0, 0, true, &one},
      {"chunk size below its header", frame2 + 16, 5, 0, true, &one},
      {"chunk size negative", frame2 + 16, 0x80000000u, 0, true, &two},
      {"chunk count huge", frame2 + 4, 0xFFFFF1FAu, 0, true, &two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    if (c.at != 0) set32(file, c.at, c.value == AT_END ? static_cast<uint32_t>(file.size()) : c.value);
    if (c.cut != 0 && c.cut < file.size()) file.resize(c.cut);
    put_file("BAD.FLC", file);
    screen.work_buffer[0] = 0xAB;
    for (int k = 0; k < 2; ++k) {
      // Played twice: the restart after a damaged frame must not loop either.
      EXPECT_EQ(play_animation("BAD.FLC", k == 1, k == 1 ? 200 : 0), c.played);
    }
    Animation* a = open_animation("BAD.FLC");
    if (c.played) {
      ASSERT_NE(a, nullptr);
      Canvas dest = canvas(32, 16, 0);
      // The results are not checked, since a damaged frame may well report failure. What counts is
      // what stands in the destination after both calls and that the guards are whole.
      play_frame(*a, dest.at(), 32, 16);
      play_frame(*a, dest.at(), 32, 16);
      EXPECT_TRUE(dest.guards_intact());
      if (c.shows != nullptr) {
        EXPECT_EQ(dest.area(32, 16), *c.shows);
      }
    }
    close_animation(a);
  }
}

// Decoders read only inside their chunk and write only inside the target.
TEST_F(FlicTest, DecodersStayInsideChunkAndTarget) {
  Bytes next = chunk(16, Bytes(64, 0xAB));  // what a reader past its chunk would see
  auto minus = [](int n) { return static_cast<uint8_t>(-n); };
  Bytes lying_run{1, minus(100), 1, 2, 3, 4, 5, 6};  // one row: a literal of 100, only 6 given
  Bytes wide_run;
  // Each row has three runs of 100 for a width of 9. The first fills the row; the other two must
  // be read but dropped, or 0x32 would spill into the row below.
  for (int y = 0; y < 4; ++y) wide_run.insert(wide_run.end(), {3, 100, 0x31, 100, 0x32, 100, 0x33});
  Bytes far_delta;
  // Starts at row 2 with 3 rows in a target of 4, so the last one falls outside.
  put16(far_delta, 2);
  put16(far_delta, 3);
  // Row 2: skip 2, then three of 0x44 at columns 2 to 4, offsets 20 to 22. The second packet skips
  // 250 and has 5 bytes beyond the width; they must still be consumed for row 3 to start at the
  // right byte.
  far_delta.insert(far_delta.end(), {2, 2, minus(3), 0x44, 250, 5, 1, 2, 3, 4, 5});
  far_delta.insert(far_delta.end(), {1, 0, minus(120), 0x45, 0});
  Bytes far_words;
  put16(far_words, 3);
  put16(far_words, 0xFFFF);         // skip one row
  put16(far_words, 0x8000 | 0x66);  // the last pixel
  put16(far_words, 1);
  // In row 1, skip 4 and then 100 words: two fit into columns 4 to 7, offsets 13 to 16. Column 8
  // belongs to the last-pixel word, so no half word may be written over the 0x66 at offset 17.
  far_words.insert(far_words.end(), {4, minus(100), 0x61, 0x62});
  put16(far_words, 0xC000);         // skip 16384 rows: past the target
  put16(far_words, 1);
  far_words.insert(far_words.end(), {0, 1, 0x70, 0x71});
  // Static so that the lambda below can use it without a capture: the vector constructor takes the
  // fill value by reference.
  static constexpr uint8_t F = 0x0F;  // the destination before
  auto area = [](std::vector<std::pair<int, uint8_t>> set) {
    Bytes a(36, F);
    for (auto [at, v] : set) a[at] = v;
    return a;
  };
  struct Case {
    const char* what;
    uint16_t type;
    Bytes body;
    Bytes want;  // the 9 x 4 area
  } cases[] = {
      {"byte run cut short", 15, lying_run, area({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}})},
      {"byte run past the width", 15, wide_run, Bytes(36, 0x31)},
      {"line delta past the width and height", 12, far_delta,
       area({{20, 0x44}, {21, 0x44}, {22, 0x44}, {27, 0x45}, {28, 0x45}, {29, 0x45}, {30, 0x45}, {31, 0x45},
             {32, 0x45}, {33, 0x45}, {34, 0x45}, {35, 0x45}})},
      {"word delta past the width and height", 7, far_words,
       area({{13, 0x61}, {14, 0x62}, {15, 0x61}, {16, 0x62}, {17, 0x66}})},
      {"uncompressed cut short", 16, Bytes(12, 0x21), area({{0, 0x21}, {1, 0x21}, {2, 0x21}, {3, 0x21},
       {4, 0x21}, {5, 0x21}, {6, 0x21}, {7, 0x21}, {8, 0x21}, {9, 0x21}, {10, 0x21}, {11, 0x21}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data = chunk(c.type, c.body);
    data.insert(data.end(), next.begin(), next.end());
    Canvas dest = canvas(9, 4, F);
    FrameTarget target{dest.at(), 9, 9, 4, 9, nullptr};
    // The length passed takes in the following chunk too, so only the chunk's own size can hold
    // the decoder back. With a chunk count of 1 no 0xAB may appear in the target.
    decode_chunks(data.data(), data.size(), 1, target);
    EXPECT_TRUE(dest.guards_intact());
    EXPECT_EQ(dest.area(9, 4), c.want);
  }
}
}  // namespace
