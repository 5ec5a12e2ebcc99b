// .PAL files: JASC-PAL text, a RIFF palette, or 768 raw bytes, told apart by
// their first bytes and their length.  A raw palette is read as the DAC's
// 6-bit values when none is above 63, else as 8-bit values.
#include <cstring>
#include "files/palettes/palette_formats.h"

namespace {
constexpr size_t SNIFF_BYTES = 12;
constexpr char UTF8_MARK[] = "\xEF\xBB\xBF";
}  // namespace

ReadResult read_raw_pal(FileReader& in, PaletteColours& out) {
  out = PaletteColours{};
  if (in.length != RAW_PALETTE_BYTES) return refuse("a raw palette of %ld bytes, not 768", in.length);
  uint8_t raw[RAW_PALETTE_BYTES];
  seek_reader(in, 0);
  if (read_bytes(in, raw, sizeof raw) != sizeof raw) return truncated(in);
  bool six_bit = true;
  for (uint8_t v : raw) six_bit = six_bit && v <= 63;
  for (long i = 0; i < RAW_PALETTE_BYTES; ++i) out.rgb[i] = six_bit ? raw[i] : narrow_component(raw[i]);
  out.count = PALETTE_ENTRIES;
  return {};
}

ReadResult read_pal(FileReader& in, PaletteColours& out) {
  uint8_t head[SNIFF_BYTES] = {};
  seek_reader(in, 0);
  const size_t n = read_bytes(in, head, sizeof head);
  seek_reader(in, 0);
  const uint8_t* text = head;
  if (n >= 3 && std::memcmp(head, UTF8_MARK, 3) == 0) text += 3;
  if (n >= 8 && std::memcmp(text, "JASC-PAL", 8) == 0) return read_jasc_pal(in, out);
  if (n == SNIFF_BYTES && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "PAL ", 4) == 0) {
    return read_riff_pal(in, out);
  }
  if (in.length == RAW_PALETTE_BYTES) return read_raw_pal(in, out);
  out = PaletteColours{};
  return refuse("not JASC-PAL, RIFF or 768 bytes: %ld", in.length);
}
