// Degas PI1 reading: a resolution word, 16 palette words of 3-bit red, green
// and blue, then 4000 groups of four plane words, each group 16 pixels with
// the leftmost in the most significant bit.  A short file gives the colours
// and the groups it holds in full; the rest stays as it was.
#include "files/formats/pi1.h"
#include <algorithm>
#include <memory>
#include <new>
#include "files/formats/planar.h"
#include "files/picture/canvas.h"
#include "files/picture/relayout.h"

namespace {
constexpr size_t PI1_IMAGE_BYTES = 32000;
constexpr size_t PI1_GROUP_BYTES = 8;

uint16_t be16(const uint8_t* b) { return static_cast<uint16_t>(b[0] << 8 | b[1]); }

// A 3-bit component to 6 bits: 0, 9, 18 ... 63.
uint8_t scale(int c) { return static_cast<uint8_t>(c * 63 / 7); }

void read_colours(FileReader& in, Palette& palette) {
  for (int i = 0; i < 16; ++i) {
    uint8_t word[2];
    if (read_bytes(in, word, 2) != 2) return;
    int v = be16(word);
    palette.rgb[3 * i] = scale(v >> 8 & 7);
    palette.rgb[3 * i + 1] = scale(v >> 4 & 7);
    palette.rgb[3 * i + 2] = scale(v & 7);
  }
}

// Each whole group of the image gives its 16 pixels: the four plane words,
// high byte first, are the planes of a 16-pixel row.
void unpack_groups(const uint8_t* image, size_t groups, uint8_t* pixels) {
  for (size_t g = 0; g < groups; ++g) {
    const uint8_t* w = image + g * PI1_GROUP_BYTES;
    const uint8_t* planes[4] = {w, w + 2, w + 4, w + 6};
    planes_to_pixels(planes, 4, pixels + 16 * g, 16);
  }
}
}  // namespace

ReadResult read_pi1(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t* image = row_buffer(0, PI1_IMAGE_BYTES);
  if (image == nullptr) return refuse("not enough memory");
  read_u16(in);  // the resolution, not examined
  Palette colours = palette;
  read_colours(in, colours);
  size_t got = read_bytes(in, image, PI1_IMAGE_BYTES);
  size_t groups = std::min(got / PI1_GROUP_BYTES, out.capacity / 16);
  if (groups == 0) return ended(in, true);
  palette = colours;
  unpack_groups(image, groups, out.pixels);
  // Every destination holds at least RELAYOUT_BYTES in the 640-wide displays.
  if (out.width == 640 && out.capacity >= RELAYOUT_BYTES) relayout_picture(out.pixels, out.width);
  return got < PI1_IMAGE_BYTES ? truncated(in) : ReadResult{};
}
