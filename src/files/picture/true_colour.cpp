// True colour to indices.  Colours are told apart by their 6-bit form, the
// one the palette holds, through a table from the 18-bit colour to its entry.  Black is
// entry 0 in both ways, so that the cleared part of the display around a
// small picture stays black.
#include "files/picture/true_colour.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#include "files/picture/picture.h"
#include "files/picture/quantizer_library.h"
#include "machine/pc/records.h"

PIXORRA_RECORD(options, QuantizerSettings, quantizer_settings);

namespace {
uint32_t six_bit_colour(const uint8_t* rgb) {
  return static_cast<uint32_t>(rgb[0] >> 2) << 12 | static_cast<uint32_t>(rgb[1] >> 2) << 6 | rgb[2] >> 2;
}

// The entry each 18-bit colour has been given in the picture at hand: a
// table over all 2^18 colours whose slots carry the number of the picture
// that filled them, so that no picture has to clear it first.
struct ColourTable {
  std::vector<uint32_t> slots;  // picture << 8 | entry
  uint32_t picture = 0;
};
PIXORRA_KEPT(ColourTable, colour_table);  // a work table, stamped per picture

// Entries in the order the colours first occur, row by row; false (nothing
// final) when there are more than 255 besides black.
bool exact_palette(Canvas& c, Palette& palette) {
  ColourTable& t = colour_table;
  try {
    if (t.slots.empty()) t.slots.assign(1 << 18, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (++t.picture == 1u << 24) {
    std::fill(t.slots.begin(), t.slots.end(), 0);
    t.picture = 1;
  }
  const uint32_t mark = t.picture << 8;
  uint32_t* slots = t.slots.data();
  slots[0] = mark;  // black is entry 0
  uint32_t next = 1;
  // Neighbours often share a colour: the last one's entry is at hand.
  static const uint8_t black[3] = {0, 0, 0};
  const uint8_t* last = black;
  uint32_t slot = mark;
  for (int64_t y = c.filled_top; y < c.filled_bottom; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    const uint8_t* rgb = c.rgb + 3 * y * c.placed_width;
    for (int64_t x = 0; x < c.filled_right; ++x, rgb += 3) {
      if (std::memcmp(rgb, last, 3) == 0) {
        row[x] = static_cast<uint8_t>(slot);
        continue;
      }
      last = rgb;
      const uint32_t colour = six_bit_colour(rgb);
      slot = slots[colour];
      if ((slot & ~0xFFu) != mark) {
        if (next == 256) return false;
        slot = mark | next;
        slots[colour] = slot;
        palette.rgb[3 * next] = static_cast<uint8_t>(colour >> 12);
        palette.rgb[3 * next + 1] = static_cast<uint8_t>(colour >> 6 & 63);
        palette.rgb[3 * next + 2] = static_cast<uint8_t>(colour & 63);
        ++next;
      }
      row[x] = static_cast<uint8_t>(slot);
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
  for (int64_t y = c.filled_top; y < c.filled_bottom; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    const uint8_t* rgb = c.rgb + 3 * y * c.placed_width;
    for (int64_t x = 0; x < c.filled_right; ++x, rgb += 3) {
      row[x] = static_cast<uint8_t>((rgb[0] >> 5) << 5 | (rgb[1] >> 5) << 2 | rgb[2] >> 6);
    }
  }
}

struct Quantizer {
  liq_attr* attr = nullptr;
  liq_image* image = nullptr;
  liq_result* result = nullptr;
  ~Quantizer() {
    if (result != nullptr) quantizer_library.result_destroy(result);
    if (image != nullptr) quantizer_library.image_destroy(image);
    if (attr != nullptr) quantizer_library.attr_destroy(attr);
  }
};

// What the quantizer made of a picture: w x h colours (8-bit red, green,
// blue, alpha), the indices and the palette.  The last one is kept, so that
// the same picture loaded again (into another slot or display mode) is not
// quantized again.
struct Quantized {
  int64_t w = 0, h = 0;
  float dithering = -1;
  int speed = 0;
  std::vector<uint8_t> rgba, indices;
  Palette palette{};
};
PIXORRA_KEPT(Quantized, last_quantized);  // a cache keyed by all it was made from

// The quantizer's palette of at most 256 colours, black among them and moved
// to entry 0, and every pixel's index in it.
bool quantize(Quantized& q) {
  if (!load_quantizer_library()) return false;
  const size_t n = static_cast<size_t>(q.w * q.h);
  Quantizer liq;
  liq.attr = quantizer_library.attr_create();
  if (liq.attr == nullptr || quantizer_library.set_max_colors(liq.attr, 256) != LIQ_OK) return false;
  quantizer_library.set_speed(liq.attr, q.speed);
  liq.image = quantizer_library.image_create_rgba(liq.attr, q.rgba.data(), static_cast<int>(q.w), static_cast<int>(q.h), 0);
  if (liq.image == nullptr) return false;
  if (quantizer_library.image_add_fixed_color(liq.image, liq_color{0, 0, 0, 255}) != LIQ_OK) return false;
  if (quantizer_library.image_quantize(liq.image, liq.attr, &liq.result) != LIQ_OK) return false;
  quantizer_library.set_dithering_level(liq.result, q.dithering);
  q.indices.resize(n);
  if (quantizer_library.write_remapped_image(liq.result, liq.image, q.indices.data(), n) != LIQ_OK) return false;
  const liq_palette* colours = quantizer_library.get_palette(liq.result);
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
  std::memset(q.palette.rgb, 0, sizeof q.palette.rgb);
  for (int i = 0; i < count; ++i) {
    const liq_color& e = colours->entries[i];
    uint8_t* to = q.palette.rgb + 3 * place[i];
    to[0] = static_cast<uint8_t>(e.r >> 2);
    to[1] = static_cast<uint8_t>(e.g >> 2);
    to[2] = static_cast<uint8_t>(e.b >> 2);
  }
  for (uint8_t& index : q.indices) index = place[index];
  return true;
}

// The canvas's filled part through the quantizer (or the last result, when
// it is the same picture).
bool quantized_palette(Canvas& c, Palette& palette) {
  Quantized wanted;
  wanted.w = c.filled_right;
  wanted.h = c.filled_bottom - c.filled_top;
  wanted.dithering = dithering_level();
  wanted.speed = std::clamp(quantizer_settings.speed, 1, 10);
  const size_t n = static_cast<size_t>(wanted.w * wanted.h);
  try {
    wanted.rgba.resize(4 * n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int64_t y = 0; y < wanted.h; ++y) {
    const uint8_t* from = c.rgb + 3 * (y + c.filled_top) * c.placed_width;
    uint8_t* to = wanted.rgba.data() + 4 * y * wanted.w;
    for (int64_t x = 0; x < wanted.w; ++x) {
      std::memcpy(to + 4 * x, from + 3 * x, 3);
      to[4 * x + 3] = 255;
    }
  }
  Quantized& q = last_quantized;
  const bool same = q.w == wanted.w && q.h == wanted.h && q.dithering == wanted.dithering && q.speed == wanted.speed &&
                    q.rgba == wanted.rgba;
  if (!same) {
    q = std::move(wanted);
    if (!quantize(q)) {
      q = Quantized{};
      return false;
    }
  }
  palette = q.palette;
  for (int64_t y = 0; y < q.h; ++y) {
    std::memcpy(c.pixels + (y + c.filled_top) * c.stride, q.indices.data() + y * q.w, static_cast<size_t>(q.w));
  }
  return true;
}
}  // namespace

void index_to_palette(Canvas& c, const Palette& palette) {
  // The nearest entry is looked for once per cell of 16 x 16 x 16 colours
  // (a rough view while the picture moves), for the cell's middle.
  int16_t nearest[1 << 12];
  std::fill_n(nearest, 1 << 12, -1);
  for (int64_t y = c.filled_top; y < c.filled_bottom; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    const uint8_t* rgb = c.rgb + 3 * y * c.placed_width;
    for (int64_t x = 0; x < c.filled_right; ++x, rgb += 3) {
      const int cell = (rgb[0] >> 4) << 8 | (rgb[1] >> 4) << 4 | rgb[2] >> 4;
      if (nearest[cell] < 0) {
        const int r = (rgb[0] >> 4) * 4 + 2, g = (rgb[1] >> 4) * 4 + 2, b = (rgb[2] >> 4) * 4 + 2;
        int best = 0, best_distance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
          const uint8_t* e = palette.rgb + 3 * i;
          const int d = (e[0] - r) * (e[0] - r) + (e[1] - g) * (e[1] - g) + (e[2] - b) * (e[2] - b);
          if (d < best_distance) best = i, best_distance = d;
        }
        nearest[cell] = static_cast<int16_t>(best);
      }
      row[x] = static_cast<uint8_t>(nearest[cell]);
    }
  }
}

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
  if (quantized_palette(c, palette)) return;
  uniform_palette(c, palette);
  if (!picture_messages.quiet) {
    std::fprintf(stderr,
                 "pixorra: no quantizer: a picture of more than 255 colours gets the fixed palette of "
                 "3 bits of red and green and 2 of blue\n");
  }
}
