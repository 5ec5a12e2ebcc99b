// Cycling ranges in files.  The IFF walk is a pass of its own over the
// whole FORM, apart from the picture's decoding, so that ranges after the
// BODY are found too; it is bounded like the reader's walk.
#include "files/formats/cycle_chunks.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "machine/pc/records.h"

// Turns the colour-cycling chunks of picture files into CycleRange values, and ranges back into
// pxRg bytes. The parsers work on bytes already in memory and leave their output untouched when
// they return false; only the IFF walk reads the file. What it finds collects in the shared
// file_ranges until begin_file_ranges empties it, so that call must come before the next picture's
// ranges are taken. parse_pxrg and format_pxrg bypass file_ranges and work on the caller's
// CycleRanges.
PIXORRA_RECORD(program, FileRanges, file_ranges);

namespace {
constexpr int MOST_IFF_CHUNKS = 100000;
constexpr size_t CRNG_BYTES = 8, CCRT_BYTES = 14;
constexpr size_t PXRG_RANGE_BYTES = 6;
constexpr uint8_t PXRG_VERSION = 1;

uint32_t be32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
         static_cast<uint32_t>(b[2]) << 8 | b[3];
}
int be16(const uint8_t* b) { return b[0] << 8 | b[1]; }
}  // namespace

// Leaves to_write alone, since that belongs to the next save.
void begin_file_ranges() {
  file_ranges.read = CycleRanges{};
  file_ranges.found = false;
}

void take_file_range(const CycleRange& range) {
  // Set even when the table is full and the range is dropped.
  file_ranges.found = true;
  if (file_ranges.read.count < MAX_CYCLE_RANGES) file_ranges.read.ranges[file_ranges.read.count++] = range;
}

bool parse_crng(const uint8_t* data, size_t n, CycleRange& range) {
  if (n < CRNG_BYTES || data[6] == data[7]) return false;
  const int flags = be16(data + 4);
  range = make_range(data[6], data[7], be16(data + 2),
                     flags & 2 ? CycleDirection::backward : CycleDirection::forward, (flags & 1) != 0);
  return true;
}

bool parse_ccrt(const uint8_t* data, size_t n, CycleRange& range) {
  if (n < CCRT_BYTES || data[2] == data[3]) return false;
  // The cast restores the sign: bytes FF FF give 65535 from be16, and -1 here.
  const int16_t direction = static_cast<int16_t>(be16(data));
  const double seconds = static_cast<int32_t>(be32(data + 4)) + static_cast<int32_t>(be32(data + 8)) / 1e6;
  // A step time of 0 s and 250000 us is 0.25 s, so 4 steps a second; a zero or negative time gives
  // rate 0 and an inactive range instead of a division by zero.
  const int rate = seconds > 0 ? cycle_rate_of_steps(1 / seconds) : 0;
  range = make_range(data[2], data[3], rate, direction < 0 ? CycleDirection::backward : CycleDirection::forward,
                     direction != 0 && rate > 0);
  return true;
}

void read_iff_ranges(FileReader& in) {
  long pos = 12;
  for (int k = 0; k < MOST_IFF_CHUNKS && pos + 8 <= in.length; ++k) {
    uint8_t head[8];
    seek_reader(in, pos);
    if (read_bytes(in, head, 8) != 8) return;
    const long length = static_cast<long>(be32(head + 4));
    const bool crng = std::memcmp(head, "CRNG", 4) == 0, ccrt = std::memcmp(head, "CCRT", 4) == 0;
    if (crng || ccrt) {
      uint8_t data[CCRT_BYTES] = {};
      // A chunk cut short gives a small n, which the parser then refuses.
      const size_t n = read_bytes(in, data, static_cast<size_t>(std::min<long>(length, CCRT_BYTES)));
      CycleRange range;
      if (crng ? parse_crng(data, n, range) : parse_ccrt(data, n, range)) take_file_range(range);
    }
    // Such a chunk cannot be followed by another, and stopping keeps pos from growing far past the
    // file.
    if (length > in.length) return;
    // Chunk data are padded to an even length: 5 bytes of data advance pos by 8 + 5 + 1 = 14.
    pos += 8 + length + (length & 1);
  }
}

bool parse_pxrg(const uint8_t* data, size_t n, CycleRanges& ranges) {
  if (n < 2 || data[0] != PXRG_VERSION || data[1] > MAX_CYCLE_RANGES) return false;
  const int count = data[1];
  // Three ranges need 2 + 18 = 20 bytes; surplus bytes are ignored.
  if (n < 2 + PXRG_RANGE_BYTES * static_cast<size_t>(count)) return false;
  ranges = CycleRanges{};
  for (int k = 0; k < count; ++k) {
    const uint8_t* r = data + 2 + PXRG_RANGE_BYTES * static_cast<size_t>(k);
    // An unknown direction falls back to forward, so the enum never holds a value outside 0 to 2.
    const CycleDirection direction = r[4] <= 2 ? static_cast<CycleDirection>(r[4]) : CycleDirection::forward;
    ranges.ranges[ranges.count++] = make_range(r[0], r[1], be16(r + 2), direction, (r[5] & 1) != 0);
  }
  return true;
}

size_t format_pxrg(const CycleRanges& ranges, uint8_t* out) {
  // The clamp keeps the output within PXRG_MAX_BYTES and the count within what parse_pxrg accepts.
  const int count = std::clamp(ranges.count, 0, MAX_CYCLE_RANGES);
  out[0] = PXRG_VERSION;
  out[1] = static_cast<uint8_t>(count);
  for (int k = 0; k < count; ++k) {
    const CycleRange& range = ranges.ranges[k];
    uint8_t* r = out + 2 + PXRG_RANGE_BYTES * static_cast<size_t>(k);
    r[0] = range.first;
    r[1] = range.last;
    r[2] = static_cast<uint8_t>(range.rate >> 8);
    r[3] = static_cast<uint8_t>(range.rate & 0xFF);
    r[4] = static_cast<uint8_t>(range.direction);
    r[5] = range.active ? 1 : 0;
  }
  return 2 + PXRG_RANGE_BYTES * static_cast<size_t>(count);
}
