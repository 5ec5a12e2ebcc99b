// Targa reading.  Every colour goes to the first palette entry holding it or
// to the next entry still black; black itself is always entry 0, and once 255
// other colours are in use every further new colour becomes entry 0 too.
// The header's sizes are not trusted: the pixels stop at the destination's
// end and at the end of the file's data.
#include "files/tga.h"
#include <algorithm>
#include <cstring>
#include "files/relayout.h"

namespace {
constexpr int TGA_HEADER_BYTES = 18;

uint16_t u16_at(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

bool is_black(const uint8_t* rgb) { return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0; }

// The entry for a 6-bit colour: the first one equal to it, else the first
// entry from 1 on that is still black, now given the colour, else 0.
uint8_t palette_entry(Palette& palette, const uint8_t* colour) {
  for (int i = 0; i < 256; ++i) {
    if (std::memcmp(palette.rgb + 3 * i, colour, 3) == 0) return static_cast<uint8_t>(i);
  }
  for (int i = 1; i < 256; ++i) {
    if (is_black(palette.rgb + 3 * i)) {
      std::memcpy(palette.rgb + 3 * i, colour, 3);
      return static_cast<uint8_t>(i);
    }
  }
  return 0;
}

// Pixels in stored order, one byte each, until count are done, the
// destination is full or the data end.
void read_colours(FileReader& in, size_t count, uint8_t* pixels, size_t capacity,
                  Palette& palette) {
  size_t n = std::min(count, capacity);
  for (size_t i = 0; i < n; ++i) {
    uint8_t bgr[3];
    if (read_bytes(in, bgr, 3) != 3) return;
    uint8_t colour[3] = {static_cast<uint8_t>(bgr[2] >> 2), static_cast<uint8_t>(bgr[1] >> 2),
                         static_cast<uint8_t>(bgr[0] >> 2)};
    pixels[i] = palette_entry(palette, colour);
  }
}

}  // namespace

bool read_tga(FileReader& in, const PictureBuffer& out, Palette& palette) {
  std::memset(palette.rgb, 0, sizeof palette.rgb);
  uint8_t header[TGA_HEADER_BYTES] = {};
  read_bytes(in, header, sizeof header);
  int width = u16_at(header + 12);
  int height = u16_at(header + 14);
  seek_reader(in, TGA_HEADER_BYTES);
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  return decode_relaid(out, needs_relayout(width, out.width), [&](const PictureBuffer& target) {
    read_colours(in, count, target.pixels, target.capacity, palette);
    return true;
  });
}
