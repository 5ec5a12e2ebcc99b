// Adobe colour tables: 256 entries of 8-bit red, green and blue, and, in the
// longer form, the number of colours used and the transparent index (16
// bits each, big-endian; the index is of no use to a palette and ignored).
#include "files/palettes/palette_formats.h"

namespace {
constexpr long ACT_TAIL_BYTES = 4;
}  // namespace

ReadResult read_act(FileReader& in, PaletteColours& out) {
  out = PaletteColours{};
  if (in.length != RAW_PALETTE_BYTES && in.length != RAW_PALETTE_BYTES + ACT_TAIL_BYTES) {
    return refuse("an .ACT of %ld bytes, not 768 or 772", in.length);
  }
  uint8_t raw[RAW_PALETTE_BYTES + ACT_TAIL_BYTES];
  seek_reader(in, 0);
  if (read_bytes(in, raw, static_cast<size_t>(in.length)) != static_cast<size_t>(in.length)) return truncated(in);
  int count = PALETTE_ENTRIES;
  if (in.length > RAW_PALETTE_BYTES) count = raw[RAW_PALETTE_BYTES] << 8 | raw[RAW_PALETTE_BYTES + 1];
  if (count == 0) return refuse("a colour count of 0");
  for (int i = 0; i < PALETTE_ENTRIES && i < count; ++i) add_colour(out, raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]);
  if (count > PALETTE_ENTRIES) return partial("count %d: the 256 entries taken", count);
  return {};
}

bool write_act(DosFile* file, const Palette& palette, const char*) {
  uint8_t raw[RAW_PALETTE_BYTES];
  for (long i = 0; i < RAW_PALETTE_BYTES; ++i) raw[i] = widen_component(palette.rgb[i]);
  return write_bytes(file, raw, sizeof raw);
}
