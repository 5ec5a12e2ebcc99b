// RIFF palettes: "RIFF", the size, "PAL ", then chunks; the "data" chunk
// holds a LOGPALETTE: a 16-bit version, a 16-bit count, and four bytes per
// entry (red, green, blue, flags).  The RIFF size is not trusted: the chunks
// are walked within the file, and a count is checked against the bytes its
// chunk really holds.
#include <algorithm>
#include <cstring>
#include "files/palettes/palette_formats.h"

namespace {
constexpr long RIFF_HEADER_BYTES = 12;
constexpr long CHUNK_HEADER_BYTES = 8;
constexpr long LOG_PALETTE_HEADER_BYTES = 4;
constexpr long ENTRY_BYTES = 4;

// The LOGPALETTE of `room` bytes at `at`.
ReadResult read_log_palette(FileReader& in, long at, long room, PaletteColours& out) {
  if (room < LOG_PALETTE_HEADER_BYTES) return refuse("a RIFF data chunk of %ld bytes", room);
  seek_reader(in, at);
  read_u16(in);  // the version, 0300h
  const int count = read_u16(in);
  if (count == 0) return refuse("no colours");
  const long held = (room - LOG_PALETTE_HEADER_BYTES) / ENTRY_BYTES;
  const int wanted = std::min(count, PALETTE_ENTRIES);
  if (held < wanted) return refuse("cut off: %ld of %d colours", held, count);
  for (int i = 0; i < wanted; ++i) {
    uint8_t entry[ENTRY_BYTES];
    if (read_bytes(in, entry, sizeof entry) != sizeof entry) return refuse("cut off: %d of %d colours", i, count);
    add_colour(out, entry[0], entry[1], entry[2]);
  }
  if (count > PALETTE_ENTRIES) return partial("%d colours: the first 256 taken", count);
  return {};
}
}  // namespace

ReadResult read_riff_pal(FileReader& in, PaletteColours& out) {
  out = PaletteColours{};
  uint8_t head[RIFF_HEADER_BYTES];
  seek_reader(in, 0);
  if (read_bytes(in, head, sizeof head) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "PAL ", 4) != 0) {
    return refuse("not a RIFF palette");
  }
  long at = RIFF_HEADER_BYTES;
  while (at <= in.length - CHUNK_HEADER_BYTES) {
    seek_reader(in, at);
    uint8_t chunk[4];
    read_bytes(in, chunk, sizeof chunk);
    const long size = static_cast<long>(read_u32(in));
    const long body = at + CHUNK_HEADER_BYTES;
    const long room = std::min(size, in.length - body);
    if (std::memcmp(chunk, "data", 4) == 0) return read_log_palette(in, body, room, out);
    if (size > in.length - body) break;
    at = body + size + (size & 1);  // chunks start on even offsets
  }
  return refuse("RIFF palette without a data chunk");
}
