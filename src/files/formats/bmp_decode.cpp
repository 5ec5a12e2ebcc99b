// BMP pixel data into the view: uncompressed rows are read only where they
// are in view (one seek and one read per row), run-length data are walked
// from the start and only the runs in view are placed.  Pixels a file does
// not give (cut short, skipped by a run-length delta) stay 0.
#include <algorithm>
#include <bit>
#include <cstring>
#include "files/formats/bmp.h"
#include "files/picture/canvas.h"

namespace {
// Masks of 16- and 32-bit pixels: where each component lies and how wide it is.
struct Component {
  int shift, bits;
};

Component component_of(uint32_t mask) {
  if (mask == 0) return {0, 0};
  int shift = std::countr_zero(mask);
  return {shift, std::min(std::countr_one(mask >> shift), 8 + 24)};
}

// A component of `bits` bits to 8 bits: the top 8, or the bits repeated.
uint8_t widen(uint32_t v, int bits) {
  if (bits == 0) return 0;
  if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
  uint32_t out = 0;
  for (int filled = 0; filled < 8; filled += bits) out = out << bits | v;
  int total = (8 + bits - 1) / bits * bits;
  return static_cast<uint8_t>(out >> (total - 8));
}

struct Decoder {
  const BmpInfo& info;
  Canvas& canvas;
  Component parts[3];
  uint8_t* bytes;   // the stored bytes of a row's columns in view
  uint8_t* pixels;  // their indices or colours
};

// Picture row of stored row r.
int64_t picture_row(const BmpInfo& info, int64_t r) { return info.top_down ? r : info.height - 1 - r; }

// One stored row's columns from `first` on (count of them) out of bytes that
// begin at the byte holding column `first`.
void place_columns(Decoder& d, int64_t y, int64_t first, int64_t count) {
  const int bits = d.info.bits;
  const uint8_t* b = d.bytes;
  uint8_t* p = d.pixels;
  if (bits <= 8) {
    const int per_byte = 8 / bits;
    const int skip = static_cast<int>(first % per_byte);
    const int mask = (1 << bits) - 1;
    for (int64_t x = 0; x < count; ++x) {
      int64_t at = x + skip;
      int shift = 8 - bits * (static_cast<int>(at % per_byte) + 1);
      p[x] = static_cast<uint8_t>(b[at / per_byte] >> shift & mask);
    }
    put_indices(d.canvas, y, first, p, count);
    return;
  }
  const int px = bits / 8;
  for (int64_t x = 0; x < count; ++x) {
    const uint8_t* s = b + x * px;
    uint8_t* rgb = p + 3 * x;
    if (bits == 24) {
      rgb[0] = s[2], rgb[1] = s[1], rgb[2] = s[0];
      continue;
    }
    uint32_t v = bits == 16 ? uint32_t{s[0]} | uint32_t{s[1]} << 8
                            : uint32_t{s[0]} | uint32_t{s[1]} << 8 | uint32_t{s[2]} << 16 | uint32_t{s[3]} << 24;
    for (int k = 0; k < 3; ++k) {
      const Component& c = d.parts[k];
      rgb[k] = widen(v >> c.shift & (c.bits >= 32 ? 0xFFFFFFFFu : (1u << c.bits) - 1), c.bits);
    }
  }
  put_colours(d.canvas, y, first, p, count);
}

ReadResult read_rows(FileReader& in, Decoder& d) {
  const BmpInfo& info = d.info;
  const Canvas& c = d.canvas;
  const int64_t first = c.view_x, count = c.placed_width;
  if (count <= 0 || c.placed_height <= 0) return {};
  const int64_t start_byte = first * info.bits / 8;
  const int64_t end_byte = ((first + count) * info.bits + 7) / 8;
  const size_t row_bytes = static_cast<size_t>(end_byte - start_byte);
  d.bytes = row_buffer(0, row_bytes);
  if (d.bytes == nullptr) return refuse("not enough memory");
  // Stored rows in the order of the file, so that the reads go forwards.
  const int64_t top = c.view_y, bottom = c.view_y + c.placed_height - 1;
  const int64_t r0 = info.top_down ? top : info.height - 1 - bottom;
  bool cut = false;
  const int64_t rows_in_file = (in.length - info.data_offset) / info.stride;
  for (int64_t r = r0; r < r0 + c.placed_height; ++r) {
    if (r > rows_in_file) {
      cut = true;
      break;
    }
    const int64_t position = info.data_offset + r * info.stride + start_byte;
    if (position >= in.length) {
      cut = true;
      break;
    }
    seek_reader(in, static_cast<long>(position));
    const int64_t y = picture_row(info, r);
    if (info.bits == 8) {
      // Indices go straight to their row; the row is cleared, so a cut one ends in 0.
      if (read_bytes(in, c.pixels + (y - c.view_y) * c.stride, row_bytes) != row_bytes) cut = true;
      continue;
    }
    const size_t got = read_bytes(in, d.bytes, row_bytes);
    if (got != row_bytes) {
      cut = true;
      std::memset(d.bytes + got, 0, row_bytes - got);  // not the bytes of the row before
    }
    place_columns(d, y, first, count);
  }
  return cut ? truncated(in) : ReadResult{};
}

// The row being decoded from run-length data: its columns in view, placed
// when the data move on to another row.
struct RunRow {
  Decoder& d;
  uint8_t* columns;  // the view's columns of the row, from view_x on
  int64_t r = 0;     // the stored row
  bool dirty = false;

  // n values from column x on: one value repeated, or RLE4's two in turn.
  void fill(int64_t x, int64_t n, uint8_t v, uint8_t second, bool alternate) {
    const int64_t first = d.canvas.view_x, width = d.canvas.placed_width;
    const int64_t from = std::max(x, first), to = std::min(x + n, first + width);
    if (from >= to) return;
    if (!alternate) {
      std::memset(columns + (from - first), v, static_cast<size_t>(to - from));
    } else {
      for (int64_t i = from; i < to; ++i) columns[i - first] = (i - x) % 2 == 0 ? v : second;
    }
    dirty = true;
  }
  void copy(int64_t x, const uint8_t* values, int64_t n) {
    const int64_t first = d.canvas.view_x, width = d.canvas.placed_width;
    const int64_t from = std::max(x, first), to = std::min(x + n, first + width);
    if (from >= to) return;
    std::memcpy(columns + (from - first), values + (from - x), static_cast<size_t>(to - from));
    dirty = true;
  }
  // Places the row and starts the one `rows` further on.
  void next(int64_t rows) {
    if (dirty) {
      put_indices(d.canvas, picture_row(d.info, r), d.canvas.view_x, columns, d.canvas.placed_width);
      std::memset(columns, 0, static_cast<size_t>(d.canvas.placed_width));
      dirty = false;
    }
    r += rows;
  }
};

// Run-length data: a count and a value (RLE8: the value; RLE4: two values in
// turn), or 0 and an escape: 0 end of row, 1 end of picture, 2 a move by the
// next two bytes, 3 and up that many literal values padded to a 16-bit word.
ReadResult read_runs(FileReader& in, Decoder& d) {
  const BmpInfo& info = d.info;
  const bool four = info.compression == BMP_RLE4;
  seek_reader(in, static_cast<long>(info.data_offset));
  RunRow row{d, row_buffer(2, static_cast<size_t>(d.canvas.placed_width))};
  if (row.columns == nullptr) return refuse("not enough memory");
  int64_t x = 0;
  ReadResult result;
  while (row.r < info.height) {
    uint8_t n = read_u8(in), v = read_u8(in);
    if (in.past_end) {
      result = truncated(in);
      break;
    }
    if (n > 0) {
      if (four) {
        row.fill(x, n, static_cast<uint8_t>(v >> 4), static_cast<uint8_t>(v & 15), true);
      } else {
        row.fill(x, n, v, v, false);
      }
      x += n;
    } else if (v == 0) {
      x = 0;
      row.next(1);
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      uint8_t dx = read_u8(in), dy = read_u8(in);
      if (in.past_end) {
        result = truncated(in);
        break;
      }
      x += dx;
      if (dy > 0) row.next(dy);
    } else {
      const size_t stored = four ? (v + 1u) / 2 : v;
      uint8_t literal[256];
      read_bytes(in, literal, stored);
      if (stored % 2 == 1) read_u8(in);
      if (in.past_end) {
        result = truncated(in);
        break;
      }
      if (four) {
        for (int i = v - 1; i >= 0; --i) literal[i] = static_cast<uint8_t>(i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 15);
      }
      row.copy(x, literal, v);
      x += v;
    }
  }
  row.next(0);
  return result;
}
}  // namespace

ReadResult read_bmp_view(FileReader& in, const BmpView& v, const PictureBuffer& out, Palette& palette,
                         bool quick) {
  const BmpInfo& info = v.info;
  const int64_t view_y = shown_row(PictureView{info.width, info.height, v.view_x, v.view_y}, out.height);
  Canvas c;
  if (!make_view_canvas(c, out, info.width, info.height, v.view_x, view_y, info.bits > 8)) {
    return refuse("not enough memory");
  }
  c.keep_palette = quick;
  Decoder d{info, c, {}, nullptr, row_buffer(1, static_cast<size_t>(c.placed_width) * 3 + 8)};
  if (d.pixels == nullptr) return refuse("not enough memory");
  for (int k = 0; k < 3; ++k) d.parts[k] = component_of(info.masks[k]);
  const bool runs = info.compression == BMP_RLE8 || info.compression == BMP_RLE4;
  ReadResult r = runs ? read_runs(in, d) : read_rows(in, d);
  finish_canvas(c, palette);
  return r;
}
