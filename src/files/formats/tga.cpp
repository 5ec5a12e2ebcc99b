// Targa reading.  The header's image ID and colour map are passed over (the
// map is taken when the image uses it); rows are stored bottom-up unless bit
// 5 of the descriptor is set, and right to left when bit 4 is; run-length
// packets may run on from one row into the next.  Alpha is ignored.  Nothing
// in the header is trusted: rows stop where the data end, and only the rows
// and columns that land in the destination are converted.
#include "files/formats/tga.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "files/picture/canvas.h"

namespace {
constexpr int TGA_HEADER_BYTES = 18;

enum class TgaKind { mapped, true_colour, grey };

struct TgaHeader {
  int id_length, map_type, image_type;
  int map_first, map_length, map_bits;
  int width, height, bits, descriptor;
  TgaKind kind;
  bool run_length, top_down, right_to_left;
  int pixel_bytes;
};

int le16(const uint8_t* b) { return b[0] | b[1] << 8; }

TgaHeader parse_header(const uint8_t* b) {
  TgaHeader h{};
  h.id_length = b[0];
  h.map_type = b[1];
  h.image_type = b[2];
  h.map_first = le16(b + 3);
  h.map_length = le16(b + 5);
  h.map_bits = b[7];
  h.width = le16(b + 12);
  h.height = le16(b + 14);
  h.bits = b[16];
  h.descriptor = b[17];
  int base = h.image_type & ~8;
  h.kind = base == 1 ? TgaKind::mapped : base == 2 ? TgaKind::true_colour : TgaKind::grey;
  h.run_length = (h.image_type & 8) != 0;
  h.top_down = (h.descriptor & 0x20) != 0;
  h.right_to_left = (h.descriptor & 0x10) != 0;
  h.pixel_bytes = (h.bits + 7) / 8;
  return h;
}

bool colour_bits(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// A refusal when the reader cannot take the picture, else a plain result.
ReadResult check(const TgaHeader& h) {
  const int t = h.image_type;
  if (t == 0) return refuse("Targa file without an image");
  if (t != 1 && t != 2 && t != 3 && t != 9 && t != 10 && t != 11) {
    return refuse("Targa image type %d is not supported", t);
  }
  if (h.map_type > 1) return refuse("not a Targa picture (colour map type %d)", h.map_type);
  if (h.width == 0 || h.height == 0) return refuse("picture of %d x %d pixels", h.width, h.height);
  if (h.kind == TgaKind::mapped && (h.map_type != 1 || h.map_length == 0)) {
    return refuse("colour-mapped Targa without a colour map");
  }
  if (h.kind == TgaKind::mapped && !colour_bits(h.map_bits)) {
    return refuse("%d-bit Targa colour map entries are not supported", h.map_bits);
  }
  if (h.kind == TgaKind::mapped && h.bits != 8) {
    return refuse("%d-bit colour-mapped Targa is not supported", h.bits);
  }
  if (h.kind == TgaKind::true_colour && !colour_bits(h.bits)) {
    return refuse("%d-bit true-colour Targa is not supported", h.bits);
  }
  if (h.kind == TgaKind::grey && h.bits != 8 && h.bits != 16) return refuse("%d-bit grey Targa is not supported", h.bits);
  return {};
}

// A stored colour of 2, 3 or 4 bytes to 8-bit red, green, blue.
void to_rgb(const uint8_t* p, int bytes, uint8_t* rgb) {
  if (bytes == 2) {
    int v = p[0] | p[1] << 8;
    int r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
    rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
    rgb[1] = static_cast<uint8_t>(g << 3 | g >> 2);
    rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
  } else {
    rgb[0] = p[2];
    rgb[1] = p[1];
    rgb[2] = p[0];
  }
}

// The colour map: its entries from map_first on become palette entries (those
// past 255 are passed over); every other entry is black.  false when the
// file ends inside it.
bool read_colour_map(FileReader& in, const TgaHeader& h, Palette& palette) {
  const int bytes = (h.map_bits + 7) / 8;
  std::vector<uint8_t> map(static_cast<size_t>(h.map_length) * bytes);
  if (read_bytes(in, map.data(), map.size()) != map.size()) return false;
  std::memset(palette.rgb, 0, sizeof palette.rgb);
  for (int i = 0; i < h.map_length && h.map_first + i < 256; ++i) {
    uint8_t rgb[3];
    to_rgb(&map[static_cast<size_t>(i) * bytes], bytes, rgb);
    for (int k = 0; k < 3; ++k) palette.rgb[3 * (h.map_first + i) + k] = static_cast<uint8_t>(rgb[k] >> 2);
  }
  return true;
}

void grey_ramp(Palette& palette) {
  for (int i = 0; i < 256; ++i) std::memset(palette.rgb + 3 * i, i >> 2, 3);
}

// The packet being used up while rows are read.
struct Packets {
  int remaining = 0;
  bool repeat = false;
  uint8_t value[4] = {};
};

// count copies of a pixel of px bytes (1 to 4), each copy of a size known here.
template <size_t px>
void repeat_copies(uint8_t* to, const uint8_t* value, size_t count) {
  for (size_t k = 0; k < count; ++k) std::memcpy(to + k * px, value, px);
}

void repeat_pixel(uint8_t* to, const uint8_t* value, size_t px, size_t count) {
  switch (px) {
    case 1:
      std::memset(to, value[0], count);
      return;
    case 2:
      repeat_copies<2>(to, value, count);
      return;
    case 3:
      repeat_copies<3>(to, value, count);
      return;
    default:
      repeat_copies<4>(to, value, count);
      return;
  }
}

// One stored row of width pixels; the number of bytes read into it, all of
// the row's unless the data end first (the rest of the row is then 0).
size_t read_row(FileReader& in, const TgaHeader& h, Packets& p, uint8_t* row) {
  const size_t px = static_cast<size_t>(h.pixel_bytes);
  const size_t n = static_cast<size_t>(h.width) * px;
  size_t i = 0;
  if (!h.run_length) {
    i = read_bytes(in, row, n);
  } else {
    while (i < n) {
      if (p.remaining == 0) {
        uint8_t head = read_u8(in);
        p.repeat = (head & 0x80) != 0;
        p.remaining = (head & 0x7F) + 1;
        if (p.repeat) read_bytes(in, p.value, px);
        if (in.past_end) break;
      }
      size_t take = std::min(static_cast<size_t>(p.remaining), (n - i) / px);
      if (p.repeat) {
        repeat_pixel(row + i, p.value, px, take);
      } else {
        size_t got = read_bytes(in, row + i, take * px);
        if (got != take * px) {
          i += got;
          break;
        }
      }
      i += take * px;
      p.remaining -= static_cast<int>(take);
    }
  }
  std::memset(row + i, 0, n - i);
  return i;
}

// A stored row into the canvas as picture row y, turned round when it was
// stored right to left.
void place_row(Canvas& c, const TgaHeader& h, int64_t y, uint8_t* row, uint8_t* rgb) {
  const size_t px = static_cast<size_t>(h.pixel_bytes);
  const int64_t n = h.width;
  if (h.right_to_left) {
    for (int64_t a = 0, b = n - 1; a < b; ++a, --b) std::swap_ranges(row + a * px, row + (a + 1) * px, row + b * px);
  }
  const int64_t used = std::min(n, columns_wanted(c));
  if (h.kind == TgaKind::true_colour && px == 2) {
    for (int64_t x = 0; x < used; ++x) to_rgb(row + x * px, 2, &rgb[3 * x]);
    put_colours(c, y, 0, rgb, used);
  } else if (h.kind == TgaKind::true_colour) {
    for (int64_t x = 0; x < used; ++x) {
      const uint8_t* p = row + x * px;
      rgb[3 * x] = p[2], rgb[3 * x + 1] = p[1], rgb[3 * x + 2] = p[0];
    }
    put_colours(c, y, 0, rgb, used);
  } else if (px == 1) {
    put_indices(c, y, 0, row, used);
  } else {
    for (int64_t x = 0; x < used; ++x) row[x] = row[x * px];  // grey with alpha: the grey byte
    put_indices(c, y, 0, row, used);
  }
}
}  // namespace

ReadResult read_tga(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t bytes[TGA_HEADER_BYTES] = {};
  if (read_bytes(in, bytes, sizeof bytes) != sizeof bytes) return ended(in, true);
  const TgaHeader h = parse_header(bytes);
  if (ReadResult r = check(h); r.status == ReadStatus::refused) return r;
  seek_reader(in, TGA_HEADER_BYTES + h.id_length);
  Palette taken = palette;
  if (h.kind == TgaKind::mapped) {
    if (!read_colour_map(in, h, taken)) return ended(in, true);
  } else {
    const long map_bytes = h.map_type == 1 ? long{h.map_length} * ((h.map_bits + 7) / 8) : 0;
    seek_reader(in, TGA_HEADER_BYTES + h.id_length + map_bytes);
    if (h.kind == TgaKind::grey) grey_ramp(taken);
  }
  Canvas c;
  if (!make_canvas(c, out, h.width, h.height, h.kind == TgaKind::true_colour)) {
    return refuse("not enough memory");
  }
  palette = taken;
  const size_t row_bytes = static_cast<size_t>(h.width) * static_cast<size_t>(h.pixel_bytes);
  uint8_t* row = row_buffer(0, row_bytes);
  uint8_t* rgb = row_buffer(1, static_cast<size_t>(std::min<int64_t>(h.width, columns_wanted(c))) * 3);
  if (row == nullptr || rgb == nullptr) return refuse("not enough memory");
  Packets packets;
  ReadResult result;
  for (int64_t r = 0; r < h.height; ++r) {
    const int64_t y = h.top_down ? r : h.height - 1 - r;
    const size_t got = read_row(in, h, packets, row);
    if (got == 0 && r == 0) return ended(in, true);
    if (row_wanted(c, y)) place_row(c, h, y, row, rgb);
    if (got < row_bytes) {
      result = truncated(in);
      break;
    }
  }
  finish_canvas(c, palette);
  return result;
}
