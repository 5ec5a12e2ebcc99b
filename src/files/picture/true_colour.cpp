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
#include "files/picture/nearest_entry.h"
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
// that filled them, so that no picture has to clear it first.  It comes
// zeroed from calloc, so only the pages of the colours a picture has are
// ever touched.
constexpr size_t COLOUR_SLOTS = 1 << 18;
struct ColourTable {
  std::unique_ptr<uint32_t, decltype(&std::free)> slots{nullptr, &std::free};  // picture << 8 | entry
  uint32_t picture = 0;
};
PIXORRA_KEPT(ColourTable, colour_table);  // a work table, stamped per picture

// The table for a new picture: its slots, and in *mark the stamp a slot
// given in this picture carries; nullptr when the table cannot be had.
uint32_t* begin_colour_table(uint32_t* mark) {
  ColourTable& t = colour_table;
  if (t.slots == nullptr) t.slots.reset(static_cast<uint32_t*>(std::calloc(COLOUR_SLOTS, sizeof(uint32_t))));
  if (t.slots == nullptr) return nullptr;
  if (++t.picture == 1u << 24) {
    std::memset(t.slots.get(), 0, COLOUR_SLOTS * sizeof(uint32_t));
    t.picture = 1;
  }
  *mark = t.picture << 8;
  return t.slots.get();
}

// Entries in the order the colours first occur, row by row; false (nothing
// final) when there are more than 255 besides black.
bool exact_palette(Canvas& c, Palette& palette) {
  uint32_t mark = 0;
  uint32_t* slots = begin_colour_table(&mark);
  if (slots == nullptr) return false;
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
  liq_image* sample = nullptr;
  liq_image* image = nullptr;
  liq_histogram* histogram = nullptr;
  liq_result* result = nullptr;
  ~Quantizer() {
    if (result != nullptr) quantizer_library.result_destroy(result);
    if (histogram != nullptr) quantizer_library.histogram_destroy(histogram);
    if (image != nullptr) quantizer_library.image_destroy(image);
    if (sample != nullptr) quantizer_library.image_destroy(sample);
    if (attr != nullptr) quantizer_library.attr_destroy(attr);
  }
};

// The palette is made from an even sample of at most this many pixels: a
// photo's colours are told by a few thousand of them as well as by all, in
// a fraction of the time.
constexpr int64_t QUANTIZER_SAMPLE = 8192;

// The canvas's filled part as 8-bit red, green, blue and alpha: every
// step-th pixel of every step-th row (from the middle of each step), or
// with a step of 1 the whole of it.
std::vector<uint8_t> rgba_of(const Canvas& c, int64_t step, int64_t& w, int64_t& h) {
  w = c.filled_right / step;
  h = (c.filled_bottom - c.filled_top) / step;
  std::vector<uint8_t> out(static_cast<size_t>(4 * w * h));
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* from = c.rgb + 3 * (c.filled_top + y * step + step / 2) * c.placed_width + 3 * (step / 2);
    uint8_t* to = out.data() + 4 * y * w;
    for (int64_t x = 0; x < w; ++x, from += 3 * step) {
      std::memcpy(to + 4 * x, from, 3);
      to[4 * x + 3] = 255;
    }
  }
  return out;
}

// The quantizer's palette of at most 256 colours, black among them and moved
// to entry 0; `place` takes the library's entries to the palette's.
void take_palette(const liq_palette* colours, Palette& palette, uint8_t place[256]) {
  const int count = static_cast<int>(std::min<unsigned>(colours->count, 256));
  // The darkest entry (black, as it was fixed) trades places with entry 0.
  int black = 0;
  for (int i = 1; i < count; ++i) {
    const liq_color& e = colours->entries[i];
    const liq_color& d = colours->entries[black];
    if (e.r + e.g + e.b < d.r + d.g + d.b) black = i;
  }
  for (int i = 0; i < 256; ++i) place[i] = static_cast<uint8_t>(i);
  place[black] = 0;
  place[0] = static_cast<uint8_t>(black);
  std::memset(palette.rgb, 0, sizeof palette.rgb);
  for (int i = 0; i < count; ++i) {
    const liq_color& e = colours->entries[i];
    uint8_t* to = palette.rgb + 3 * place[i];
    to[0] = static_cast<uint8_t>(e.r >> 2);
    to[1] = static_cast<uint8_t>(e.g >> 2);
    to[2] = static_cast<uint8_t>(e.b >> 2);
  }
}

// Every pixel of the filled part to its nearest entry of the palette, each
// colour's answer kept in the colour table.
bool map_to_nearest(Canvas& c, const Palette& palette) {
  static NearestEntries nearest;
  uint32_t mark = 0;
  uint32_t* slots = begin_colour_table(&mark);
  if (slots == nullptr || !begin_nearest(nearest, palette)) return false;
  for (int64_t y = c.filled_top; y < c.filled_bottom; ++y) {
    uint8_t* row = c.pixels + y * c.stride;
    const uint8_t* rgb = c.rgb + 3 * y * c.placed_width;
    for (int64_t x = 0; x < c.filled_right; ++x, rgb += 3) {
      const uint32_t colour = six_bit_colour(rgb);
      uint32_t slot = slots[colour];
      if ((slot & ~0xFFu) != mark) {
        slot = mark | nearest_entry(nearest, rgb[0] >> 2, rgb[1] >> 2, rgb[2] >> 2);
        slots[colour] = slot;
      }
      row[x] = static_cast<uint8_t>(slot);
    }
  }
  return true;
}

// Every pixel of the filled part through the library's own mapping, which
// dithers.
bool map_dithered(Canvas& c, Quantizer& liq, float dithering, const uint8_t place[256]) {
  int64_t w = 0, h = 0;
  std::vector<uint8_t> rgba = rgba_of(c, 1, w, h);
  liq.image = quantizer_library.image_create_rgba(liq.attr, rgba.data(), static_cast<int>(w), static_cast<int>(h), 0);
  if (liq.image == nullptr) return false;
  quantizer_library.set_dithering_level(liq.result, dithering);
  std::vector<uint8_t> indices(static_cast<size_t>(w * h));
  if (quantizer_library.write_remapped_image(liq.result, liq.image, indices.data(), indices.size()) != LIQ_OK) {
    return false;
  }
  for (int64_t y = 0; y < h; ++y) {
    uint8_t* row = c.pixels + (y + c.filled_top) * c.stride;
    for (int64_t x = 0; x < w; ++x) row[x] = place[indices[static_cast<size_t>(y * w + x)]];
  }
  return true;
}

// The canvas's filled part through the quantizer: its palette from a sample
// (black fixed among it), every pixel to its nearest entry, or dithered by
// the library when PIXORRA_DITHER asks for it.
bool quantize(Canvas& c, Palette& palette) {
  if (!load_quantizer_library()) return false;
  const int64_t pixels = c.filled_right * (c.filled_bottom - c.filled_top);
  int64_t step = 1;
  while (pixels / (step * step) > QUANTIZER_SAMPLE) ++step;
  int64_t w = 0, h = 0;
  std::vector<uint8_t> sample = rgba_of(c, step, w, h);
  Quantizer liq;
  liq.attr = quantizer_library.attr_create();
  if (liq.attr == nullptr || quantizer_library.set_max_colors(liq.attr, 256) != LIQ_OK) return false;
  quantizer_library.set_speed(liq.attr, std::clamp(quantizer_settings.speed, 1, 10));
  liq.sample = quantizer_library.image_create_rgba(liq.attr, sample.data(), static_cast<int>(w), static_cast<int>(h), 0);
  liq.histogram = quantizer_library.histogram_create(liq.attr);
  if (liq.sample == nullptr || liq.histogram == nullptr ||
      quantizer_library.histogram_add_image(liq.histogram, liq.attr, liq.sample) != LIQ_OK ||
      quantizer_library.histogram_add_fixed_color(liq.histogram, liq_color{0, 0, 0, 255}, 0) != LIQ_OK ||
      quantizer_library.histogram_quantize(liq.histogram, liq.attr, &liq.result) != LIQ_OK) {
    return false;
  }
  uint8_t place[256];
  take_palette(quantizer_library.get_palette(liq.result), palette, place);
  const float dithering = dithering_level();
  return dithering > 0 ? map_dithered(c, liq, dithering, place) : map_to_nearest(c, palette);
}

// What the quantizer made of the last picture: its colours, the indices and
// the palette, so that the same picture loaded again (into another slot or
// display mode) is not quantized again.
struct Quantized {
  int64_t w = 0, h = 0;
  float dithering = -1;
  int speed = 0;
  std::vector<uint8_t> rgb, indices;
  Palette palette{};
};
PIXORRA_KEPT(Quantized, last_quantized);  // a cache keyed by all it was made from

bool quantized_palette(Canvas& c, Palette& palette) {
  try {
    Quantized wanted;
    wanted.w = c.filled_right;
    wanted.h = c.filled_bottom - c.filled_top;
    wanted.dithering = dithering_level();
    wanted.speed = std::clamp(quantizer_settings.speed, 1, 10);
    wanted.rgb.resize(static_cast<size_t>(3 * wanted.w * wanted.h));
    for (int64_t y = 0; y < wanted.h; ++y) {
      std::memcpy(wanted.rgb.data() + 3 * y * wanted.w, c.rgb + 3 * (y + c.filled_top) * c.placed_width,
                  static_cast<size_t>(3 * wanted.w));
    }
    Quantized& q = last_quantized;
    if (q.w == wanted.w && q.h == wanted.h && q.dithering == wanted.dithering && q.speed == wanted.speed &&
        q.rgb == wanted.rgb) {
      palette = q.palette;
      for (int64_t y = 0; y < q.h; ++y) {
        std::memcpy(c.pixels + (y + c.filled_top) * c.stride, q.indices.data() + y * q.w, static_cast<size_t>(q.w));
      }
      return true;
    }
    q = Quantized{};
    if (!quantize(c, palette)) return false;
    wanted.palette = palette;
    wanted.indices.resize(static_cast<size_t>(wanted.w * wanted.h));
    for (int64_t y = 0; y < wanted.h; ++y) {
      std::memcpy(wanted.indices.data() + y * wanted.w, c.pixels + (y + c.filled_top) * c.stride,
                  static_cast<size_t>(wanted.w));
    }
    q = std::move(wanted);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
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
