// The chunk decoders of FLI/FLC frames.  Each reads only inside its chunk
// (a short read gives zeros and ends the decoder) and writes only inside the
// frame target; colours go to the target's FrameColours.
#include <algorithm>
#include <cstring>
#include "files/animations/flic.h"

namespace {
enum : uint16_t {
  COLOUR_256 = 4,
  WORD_DELTA = 7,
  COLOUR_64 = 11,
  LINE_DELTA = 12,
  BLACK = 13,
  BYTE_RUN = 15,
  UNCOMPRESSED = 16,
};

// A chunk's data; reads past its end give 0 and set short_read.
struct ChunkData {
  uint8_t* next;
  uint8_t* end;
  bool short_read = false;

  size_t left() const { return static_cast<size_t>(end - next); }
  uint8_t u8() {
    if (next == end) {
      short_read = true;
      return 0;
    }
    return *next++;
  }
  uint16_t u16() {
    uint8_t lo = u8();
    return static_cast<uint16_t>(lo | u8() << 8);
  }
  int8_t s8() { return static_cast<int8_t>(u8()); }
};

void put(const FrameTarget& t, long x, long y, uint8_t value) {
  if (x >= 0 && x < t.columns && y >= 0 && y < t.rows) {
    t.pixels[y * t.row_length + x] = value;
  }
}

// The part of [x, x + n) of row y inside the target: its first column and
// length (0 when none).
long visible(const FrameTarget& t, long x, long y, long n, long& from) {
  if (y < 0 || y >= t.rows) return 0;
  from = std::max<long>(x, 0);
  return std::max<long>(std::min<long>(x + n, t.columns) - from, 0);
}

// n bytes of the data along the row; false (nothing more to draw) when the
// chunk ends first, what it held being drawn.
bool copy_bytes(ChunkData& in, const FrameTarget& t, long& x, long y, long n) {
  long have = std::min<long>(n, static_cast<long>(in.left()));
  long from = 0;
  long shown = visible(t, x, y, have, from);
  if (shown > 0) std::memcpy(t.pixels + y * t.row_length + from, in.next + (from - x), static_cast<size_t>(shown));
  in.next += have;
  x += have;
  if (have < n) in.short_read = true;
  return !in.short_read;
}

// One value of `size` bytes (1 or 2) repeated n times.
bool fill_run(ChunkData& in, const FrameTarget& t, long& x, long y, long n, int size) {
  uint8_t value[2] = {in.u8(), 0};
  if (size == 2) value[1] = in.u8();
  if (in.short_read) return false;
  if (size == 1) {
    long from = 0;
    long shown = visible(t, x, y, n, from);
    if (shown > 0) std::memset(t.pixels + y * t.row_length + from, value[0], static_cast<size_t>(shown));
    x += n;
    return true;
  }
  for (long i = 0; i < n; ++i)
    for (int k = 0; k < size; ++k) put(t, x++, y, value[k]);
  return true;
}

// The colour packets of type 11: skip, count (0 = 256), count RGB triples,
// entry after entry (past 255 on from 0, as the DAC's index runs on).
void apply_colours(ChunkData in, FrameColours& colours) {
  unsigned packets = in.u16() & 0xFF;
  uint8_t index = 0;
  for (unsigned p = 0; p < packets; ++p) {
    index = static_cast<uint8_t>(index + in.u8());
    unsigned count = in.u8();
    if (in.short_read) return;
    if (count == 0) count = 256;
    unsigned whole = static_cast<unsigned>(std::min<size_t>(count, in.left() / 3));
    for (unsigned i = 0; i < whole; ++i) {
      const uint8_t entry = static_cast<uint8_t>(index + i);
      for (int c = 0; c < 3; ++c) colours.rgb[3 * entry + c] = in.u8() & 63;
      colours.changed[entry] = true;
      colours.any = true;
    }
    if (whole < count) return;
    index = static_cast<uint8_t>(index + count);
  }
}

// Type 4: components 0-255, brought to 0-63 in place, then applied as type 11.
void scale_colours(uint8_t* chunk, ChunkData in, FrameColours& colours) {
  ChunkData walk = in;
  unsigned packets = walk.u16() & 0xFF;
  for (unsigned p = 0; p < packets && !walk.short_read; ++p) {
    walk.u8();
    unsigned count = walk.u8();
    if (count == 0) count = 256;
    size_t n = std::min<size_t>(count * 3, walk.left());
    for (size_t i = 0; i < n; ++i) walk.next[i] = static_cast<uint8_t>(walk.next[i] >> 2);
    walk.next += n;
  }
  chunk[4] = COLOUR_64;
  chunk[5] = 0;
  apply_colours(in, colours);
}

void decode_byte_run(ChunkData in, const FrameTarget& t) {
  for (long y = 0; y < t.rows && !in.short_read; ++y) {
    unsigned packets = in.u8();
    long x = 0;
    for (unsigned p = 0; p < packets && !in.short_read; ++p) {
      int size = in.s8();
      if (in.short_read) return;
      bool more = size < 0 ? copy_bytes(in, t, x, y, -size) : fill_run(in, t, x, y, size, 1);
      if (!more) return;
    }
  }
}

// The data end at the chunk's last byte; groups of (skip, lines) follow one
// another while data remain before it.
void decode_line_delta(ChunkData in, const FrameTarget& t) {
  uint8_t* last = in.end - 1;
  long y = 0;
  while (in.next < last && y < t.rows) {
    y += in.u16();
    unsigned lines = in.u16();
    for (unsigned line = 0; line < lines && y < t.rows; ++line, ++y) {
      if (in.next >= last) return;
      unsigned packets = in.u8();
      long x = 0;
      for (unsigned p = 0; p < packets; ++p) {
        if (in.next >= last) return;
        x += in.u8();
        int size = in.s8();
        if (in.short_read) return;
        bool more = size > 0 ? copy_bytes(in, t, x, y, size) : fill_run(in, t, x, y, -size, 1);
        if (!more) return;
      }
    }
  }
}

void decode_word_delta(ChunkData in, const FrameTarget& t) {
  unsigned lines = in.u16();
  long y = 0;
  for (unsigned line = 0; line < lines && y < t.rows && !in.short_read; ++line, ++y) {
    uint16_t word = in.u16();
    while ((word & 0xC000) == 0xC000 && !in.short_read) {
      y -= static_cast<int16_t>(word);
      word = in.u16();
    }
    bool has_last = false;
    uint8_t last_pixel = 0;
    if (word & 0x8000) {
      has_last = true;
      last_pixel = static_cast<uint8_t>(word & 0xFF);
      word = in.u16();
    }
    if (in.short_read) return;
    long x = 0;
    for (unsigned p = 0; p < word; ++p) {
      x += in.u8();
      int size = in.s8();
      if (in.short_read) return;
      bool more = size > 0 ? copy_bytes(in, t, x, y, 2L * size) : fill_run(in, t, x, y, -size, 2);
      if (!more) return;
    }
    if (has_last) put(t, t.width - 1, y, last_pixel);
  }
}

void decode_black(const FrameTarget& t) {
  for (long y = 0; y < t.rows; ++y) std::memset(t.pixels + y * t.row_length, 0, static_cast<size_t>(t.columns));
}

// The rows are width bytes apart in the chunk, whatever the target keeps of them.
void decode_uncompressed(ChunkData in, const FrameTarget& t) {
  for (long y = 0; y < t.rows; ++y) {
    size_t n = std::min<size_t>(static_cast<size_t>(t.columns), in.left());
    std::memcpy(t.pixels + y * t.row_length, in.next, n);
    if (in.left() < static_cast<size_t>(t.width)) return;
    in.next += t.width;
  }
}
}  // namespace

void decode_chunks(uint8_t* data, size_t size, unsigned count, const FrameTarget& target) {
  size_t at = 0;
  for (unsigned c = 0; c < count; ++c) {
    if (size - at < CHUNK_HEADER_BYTES) return;
    uint8_t* chunk = data + at;
    uint32_t chunk_size = static_cast<uint32_t>(chunk[0] | chunk[1] << 8 | chunk[2] << 16) |
                          static_cast<uint32_t>(chunk[3]) << 24;
    uint16_t type = static_cast<uint16_t>(chunk[4] | chunk[5] << 8);
    // A size below its own header cannot lead to the next chunk; one past the
    // frame's data is cut to them (and is the frame's last).
    if (chunk_size < CHUNK_HEADER_BYTES) return;
    size_t span = std::min<size_t>(chunk_size, size - at);
    ChunkData in{chunk + CHUNK_HEADER_BYTES, chunk + span};
    switch (type) {
      case COLOUR_256:
        if (target.colours != nullptr) scale_colours(chunk, in, *target.colours);
        break;
      case WORD_DELTA: decode_word_delta(in, target); break;
      case COLOUR_64:
        if (target.colours != nullptr) apply_colours(in, *target.colours);
        break;
      case LINE_DELTA: decode_line_delta(in, target); break;
      case BLACK: decode_black(target); break;
      case BYTE_RUN: decode_byte_run(in, target); break;
      case UNCOMPRESSED: decode_uncompressed(in, target); break;
      default: break;
    }
    at += span;
  }
}
