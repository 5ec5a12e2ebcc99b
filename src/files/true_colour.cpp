// True colour to indices.  Colours are told apart by their 6-bit form, the
// one the palette holds, through a table over all 2^18 of them.  Black is
// entry 0 in both ways, so that the cleared part of the display around a
// small picture stays black.
#include "files/true_colour.h"
#include <libimagequant.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {
constexpr uint16_t UNASSIGNED = 0xFFFF;

uint32_t six_bit_colour(const uint8_t* rgb) {
  return static_cast<uint32_t>(rgb[0] >> 2) << 12 | static_cast<uint32_t>(rgb[1] >> 2) << 6 | rgb[2] >> 2;
}

// Entries in the order the colours first occur, row by row; false (nothing
// final) when there are more than 255 besides black.
bool exact_palette(Canvas& c, Palette& palette) {
  std::unique_ptr<uint16_t[]> entry(new (std::nothrow) uint16_t[1 << 18]);
  if (entry == nullptr) return false;
  std::fill_n(entry.get(), 1 << 18, UNASSIGNED);
  entry[0] = 0;
  int next = 1;
  const uint8_t* rgb = c.rgb.data();
  for (int64_t y = 0; y < c.placed_height; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    for (int64_t x = 0; x < c.placed_width; ++x, rgb += 3) {
      uint32_t colour = six_bit_colour(rgb);
      uint16_t index = entry[colour];
      if (index == UNASSIGNED) {
        if (next == 256) return false;
        index = static_cast<uint16_t>(next++);
        entry[colour] = index;
        palette.rgb[3 * index] = static_cast<uint8_t>(colour >> 12);
        palette.rgb[3 * index + 1] = static_cast<uint8_t>(colour >> 6 & 63);
        palette.rgb[3 * index + 2] = static_cast<uint8_t>(colour & 63);
      }
      row[x] = static_cast<uint8_t>(index);
    }
  }
  return true;
}

// 3 bits of red and green, 2 of blue: what is left when the quantizer fails.
void uniform_palette(Canvas& c, Palette& palette) {
  for (int i = 0; i < 256; ++i) {
    palette.rgb[3 * i] = static_cast<uint8_t>((i >> 5) * 63 / 7);
    palette.rgb[3 * i + 1] = static_cast<uint8_t>((i >> 2 & 7) * 63 / 7);
    palette.rgb[3 * i + 2] = static_cast<uint8_t>((i & 3) * 63 / 3);
  }
  const uint8_t* rgb = c.rgb.data();
  for (int64_t y = 0; y < c.placed_height; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    for (int64_t x = 0; x < c.placed_width; ++x, rgb += 3) {
      row[x] = static_cast<uint8_t>((rgb[0] >> 5) << 5 | (rgb[1] >> 5) << 2 | rgb[2] >> 6);
    }
  }
}

struct Quantizer {
  liq_attr* attr = nullptr;
  liq_image* image = nullptr;
  liq_result* result = nullptr;
  ~Quantizer() {
    if (result != nullptr) liq_result_destroy(result);
    if (image != nullptr) liq_image_destroy(image);
    if (attr != nullptr) liq_attr_destroy(attr);
  }
};

// The quantizer's palette of at most 256 colours, black among them and moved
// to entry 0, and every pixel remapped to it.
bool quantized_palette(Canvas& c, Palette& palette) {
  const size_t n = static_cast<size_t>(c.placed_width * c.placed_height);
  std::unique_ptr<uint8_t[]> rgba(new (std::nothrow) uint8_t[4 * n]);
  std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[n]);
  if (rgba == nullptr || indices == nullptr) return false;
  for (size_t i = 0; i < n; ++i) {
    std::memcpy(&rgba[4 * i], &c.rgb[3 * i], 3);
    rgba[4 * i + 3] = 255;
  }
  Quantizer q;
  q.attr = liq_attr_create();
  if (q.attr == nullptr || liq_set_max_colors(q.attr, 256) != LIQ_OK) return false;
  q.image = liq_image_create_rgba(q.attr, rgba.get(), static_cast<int>(c.placed_width),
                                  static_cast<int>(c.placed_height), 0);
  if (q.image == nullptr || liq_image_add_fixed_color(q.image, liq_color{0, 0, 0, 255}) != LIQ_OK) return false;
  if (liq_image_quantize(q.image, q.attr, &q.result) != LIQ_OK) return false;
  liq_set_dithering_level(q.result, dithering_level());
  if (liq_write_remapped_image(q.result, q.image, indices.get(), n) != LIQ_OK) return false;
  const liq_palette* colours = liq_get_palette(q.result);
  const int count = static_cast<int>(std::min<unsigned>(colours->count, 256));
  // The darkest entry (black, as it was fixed) trades places with entry 0.
  int black = 0;
  for (int i = 1; i < count; ++i) {
    const liq_color& e = colours->entries[i];
    const liq_color& d = colours->entries[black];
    if (e.r + e.g + e.b < d.r + d.g + d.b) black = i;
  }
  uint8_t place[256];
  for (int i = 0; i < 256; ++i) place[i] = static_cast<uint8_t>(i);
  place[black] = 0;
  place[0] = static_cast<uint8_t>(black);
  for (int i = 0; i < count; ++i) {
    const liq_color& e = colours->entries[i];
    uint8_t* to = palette.rgb + 3 * place[i];
    to[0] = static_cast<uint8_t>(e.r >> 2);
    to[1] = static_cast<uint8_t>(e.g >> 2);
    to[2] = static_cast<uint8_t>(e.b >> 2);
  }
  for (int64_t y = 0; y < c.placed_height; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    const uint8_t* from = indices.get() + y * c.placed_width;
    for (int64_t x = 0; x < c.placed_width; ++x) row[x] = place[from[x]];
  }
  return true;
}
}  // namespace

float dithering_level() {
  const char* level = std::getenv("PIXORRA_DITHER");
  if (level == nullptr || *level == '\0') return 0.0f;
  char* end = nullptr;
  float v = std::strtof(level, &end);
  if (end == level) return 1.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

void index_true_colour(Canvas& c, Palette& palette) {
  std::memset(palette.rgb, 0, sizeof palette.rgb);
  if (exact_palette(c, palette)) return;
  std::memset(palette.rgb, 0, sizeof palette.rgb);
  if (!quantized_palette(c, palette)) uniform_palette(c, palette);
}
