// The FLC writer.  A frame goes out as soon as it is packed; the header,
// whose file size and second-frame offset are known only then, is written
// first as zeros and filled in at the end.
#include <algorithm>
#include <cstring>
#include "files/animations/animation_frames.h"

namespace {
enum : uint16_t { COLOUR_256 = 4, WORD_DELTA = 7, BYTE_RUN = 15 };
constexpr int MAX_LITERAL = 127, MAX_REPEAT = 128;  // words of a word-delta packet
constexpr int MAX_RUN = 127, MAX_COPY = 128;        // bytes of a byte-run packet
constexpr int MAX_SKIP = 254;                       // an even column skip
constexpr unsigned MAX_LINE_PACKETS = 255;          // a byte run's packet count is a byte

void put16(std::vector<uint8_t>& v, unsigned value) {
  v.push_back(static_cast<uint8_t>(value));
  v.push_back(static_cast<uint8_t>(value >> 8));
}

void set16(uint8_t* p, unsigned value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void set32(uint8_t* p, uint32_t value) {
  set16(p, value & 0xFFFF);
  set16(p + 2, value >> 16);
}

// Opens a chunk of `type` at the end of v; close_chunk writes its size
// (padded to an even number of bytes).
size_t open_chunk(std::vector<uint8_t>& v, uint16_t type) {
  const size_t at = v.size();
  v.resize(at + CHUNK_HEADER_BYTES);
  set16(v.data() + at + 4, type);
  return at;
}

void close_chunk(std::vector<uint8_t>& v, size_t at) {
  if ((v.size() - at) % 2 != 0) v.push_back(0);
  set32(v.data() + at, static_cast<uint32_t>(v.size() - at));
}

// 6-bit components as 8-bit ones, the way the display shows them.
uint8_t eight_bits(uint8_t c) { return static_cast<uint8_t>((c & 63) << 2 | (c & 63) >> 4); }

void colour_chunk(std::vector<uint8_t>& v, const Palette& palette) {
  const size_t at = open_chunk(v, COLOUR_256);
  put16(v, 1);     // one packet
  v.push_back(0);  // skipping no entry
  v.push_back(0);  // of 256 entries
  for (uint8_t c : palette.rgb) v.push_back(eight_bits(c));
  close_chunk(v, at);
}

// How many bytes from p on (at most max) equal p[0].
int run_length(const uint8_t* p, int n, int max) {
  int r = 1;
  while (r < n && r < max && p[r] == p[0]) ++r;
  return r;
}

// One row as byte-run packets: repeats of three and more, literals between.
unsigned byte_run_row(std::vector<uint8_t>& v, const uint8_t* row, int width) {
  const size_t count_at = v.size();
  v.push_back(0);
  unsigned packets = 0;
  for (int x = 0; x < width;) {
    const int r = run_length(row + x, width - x, MAX_RUN);
    if (r >= 3) {
      v.push_back(static_cast<uint8_t>(r));
      v.push_back(row[x]);
      x += r;
    } else {
      int n = 0;
      while (x + n < width && n < MAX_COPY && run_length(row + x + n, width - x - n, 3) < 3) ++n;
      v.push_back(static_cast<uint8_t>(-n));
      v.insert(v.end(), row + x, row + x + n);
      x += n;
    }
    ++packets;
  }
  if (packets > MAX_LINE_PACKETS) {
    // Too many for the count byte: the row as plain copies instead.
    v.resize(count_at + 1);
    packets = 0;
    for (int x = 0; x < width; x += MAX_COPY, ++packets) {
      const int n = std::min(MAX_COPY, width - x);
      v.push_back(static_cast<uint8_t>(-n));
      v.insert(v.end(), row + x, row + x + n);
    }
  }
  v[count_at] = static_cast<uint8_t>(packets);
  return packets;
}

void byte_run_chunk(std::vector<uint8_t>& v, const AnimationImage& image, const uint8_t* frame) {
  const size_t at = open_chunk(v, BYTE_RUN);
  for (int y = 0; y < image.height; ++y) {
    byte_run_row(v, frame + static_cast<size_t>(y) * static_cast<size_t>(image.width), image.width);
  }
  close_chunk(v, at);
}

uint16_t word_at(const uint8_t* p, int w) { return static_cast<uint16_t>(p[2 * w] | p[2 * w + 1] << 8); }

// How many words from w on (at most max) equal word w.
int word_run(const uint8_t* row, int w, int words, int max) {
  int r = 1;
  while (w + r < words && r < max && word_at(row, w + r) == word_at(row, w)) ++r;
  return r;
}

// The packets of one row that turn `before` into `after`; their count.
unsigned delta_packets(std::vector<uint8_t>& v, const uint8_t* before, const uint8_t* after, int words) {
  unsigned packets = 0;
  int w = 0;
  for (;;) {
    int start = w;
    while (start < words && word_at(before, start) == word_at(after, start)) ++start;
    if (start == words) return packets;
    // A gap longer than a skip byte reaches: packets that skip as far as
    // it goes and copy the one word there as it stands (a packet of no
    // words is read as a copy by some players and as a repeat by others).
    while (2 * (start - w) > MAX_SKIP) {
      w += MAX_SKIP / 2;
      v.push_back(MAX_SKIP);
      v.push_back(1);
      v.push_back(after[2 * w]);
      v.push_back(after[2 * w + 1]);
      ++w;
      ++packets;
    }
    const int skip = 2 * (start - w);
    v.push_back(static_cast<uint8_t>(skip));
    const int r = word_run(after, start, words, MAX_REPEAT);
    if (r >= 3) {
      v.push_back(static_cast<uint8_t>(-r));
      v.push_back(after[2 * start]);
      v.push_back(after[2 * start + 1]);
      w = start + r;
    } else {
      // Words to copy: up to the next repeat or the next gap of two unchanged words.
      int n = 0;
      while (start + n < words && n < MAX_LITERAL) {
        const int k = start + n;
        if (n > 0 && word_run(after, k, words, 3) >= 3) break;
        const bool same = word_at(before, k) == word_at(after, k);
        if (same && (k + 1 >= words || word_at(before, k + 1) == word_at(after, k + 1))) break;
        ++n;
      }
      v.push_back(static_cast<uint8_t>(n));
      v.insert(v.end(), after + 2 * start, after + 2 * (start + n));
      w = start + n;
    }
    ++packets;
  }
}

// The word delta from `before` to `after`; false when no row changed.
bool word_delta_chunk(std::vector<uint8_t>& v, const AnimationImage& image, const uint8_t* before,
                      const uint8_t* after) {
  const size_t at = open_chunk(v, WORD_DELTA);
  const size_t lines_at = v.size();
  put16(v, 0);
  const int words = image.width / 2;
  const bool odd = image.width % 2 != 0;
  unsigned lines = 0;
  int skipped = 0;
  for (int y = 0; y < image.height; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(image.width);
    if (std::memcmp(before + row, after + row, static_cast<size_t>(image.width)) == 0) {
      ++skipped;
      continue;
    }
    while (skipped > 0) {  // rows left as they were, at most 16384 a word
      const int k = std::min(skipped, 16384);
      put16(v, 0x10000u - static_cast<unsigned>(k));
      skipped -= k;
    }
    if (odd) put16(v, 0x8000u | after[row + static_cast<size_t>(image.width) - 1]);
    const size_t count_at = v.size();
    put16(v, 0);
    const unsigned packets = delta_packets(v, before + row, after + row, words);
    set16(v.data() + count_at, packets);
    ++lines;
  }
  set16(v.data() + lines_at, lines);
  close_chunk(v, at);
  return lines > 0;
}

// A frame of the given chunks.
bool write_frame(ByteOutput& out, const std::vector<uint8_t>& chunks, unsigned count) {
  uint8_t header[FRAME_HEADER_BYTES] = {};
  set32(header, static_cast<uint32_t>(FRAME_HEADER_BYTES + chunks.size()));
  set16(header + 4, FRAME_TYPE);
  set16(header + 6, count);
  return out.write(header, sizeof header) && out.write(chunks.data(), chunks.size());
}

// The frame that turns `before` into `after`: a word delta, or a byte run
// where that is shorter; no chunk at all when they are the same.
bool delta_frame(ByteOutput& out, const AnimationImage& image, const uint8_t* before, const uint8_t* after) {
  std::vector<uint8_t> delta;
  if (!word_delta_chunk(delta, image, before, after)) return write_frame(out, {}, 0);
  std::vector<uint8_t> whole;
  byte_run_chunk(whole, image, after);
  return write_frame(out, whole.size() < delta.size() ? whole : delta, 1);
}
}  // namespace

bool write_flc(ByteOutput& out, const AnimationImage& image, const Palette& palette) {
  if (image.count < 1 || image.width < 1 || image.height < 1) return false;
  uint8_t header[FLIC_HEADER_BYTES] = {};
  const long start = out.written;
  if (!out.write(header, sizeof header)) return false;
  std::vector<uint8_t> first;
  colour_chunk(first, palette);
  byte_run_chunk(first, image, image.frames[0]);
  if (!write_frame(out, first, 2)) return false;
  const long second = out.written - start;
  for (int f = 1; f < image.count; ++f) {
    if (!delta_frame(out, image, image.frames[f - 1], image.frames[f])) return false;
  }
  // No ring frame (a last delta back to the first frame): a player restarts
  // at the first frame, which is whole, and readers that show every frame
  // record (ffmpeg) would show it as one frame more.
  set32(header, static_cast<uint32_t>(out.written - start));
  set16(header + 4, FLC_TYPE);
  set16(header + 6, static_cast<unsigned>(image.count));
  set16(header + 8, static_cast<unsigned>(image.width));
  set16(header + 10, static_cast<unsigned>(image.height));
  set16(header + 12, 8);  // bits a pixel
  set16(header + 14, 3);  // written completely
  set32(header + 16, static_cast<uint32_t>(image.delay_ms));
  set16(header + 38, 1);  // square pixels
  set16(header + 40, 1);
  set32(header + 80, FLIC_HEADER_BYTES);
  set32(header + 84, static_cast<uint32_t>(second));
  return out.patch(start, header, sizeof header);
}
