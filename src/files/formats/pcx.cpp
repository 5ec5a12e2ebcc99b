// PCX reading and writing.  The image is one run-length stream of rows, each
// row the planes one after another, bytes_per_line bytes each; a run may go
// on into the next row.  Nothing in the header is trusted: the rows stop
// where the file ends, only the columns a row really holds are taken, and the
// row buffer is bounded by the header's 16-bit sizes.
#include "files/formats/pcx.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "files/formats/planar.h"
#include "files/picture/canvas.h"

namespace {
struct PcxHeader {
  int manufacturer, version, encoding, bits, planes;
  int64_t width, height, bytes_per_line;
  const uint8_t* colour_map;  // the 16 entries of the header
};

enum class PcxKind { indexed_256, true_colour, planar, packed };

int le16(const uint8_t* b) { return b[0] | b[1] << 8; }

void put16(uint8_t* b, int v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

PcxHeader parse_header(const uint8_t* b) {
  PcxHeader h;
  h.manufacturer = b[0];
  h.version = b[1];
  h.encoding = b[2];
  h.bits = b[3];
  h.width = int64_t{le16(b + 8)} - le16(b + 4) + 1;
  h.height = int64_t{le16(b + 10)} - le16(b + 6) + 1;
  h.colour_map = b + 16;
  h.planes = b[65];
  h.bytes_per_line = le16(b + 66);
  return h;
}

ReadResult check(const PcxHeader& h, PcxKind& kind) {
  if (h.manufacturer != 0x0A) return refuse("not a PCX picture");
  if (h.encoding > 1) return refuse("PCX encoding %d is not supported", h.encoding);
  if (h.width <= 0 || h.height <= 0) return refuse("picture of %lld x %lld pixels",
                                                   static_cast<long long>(h.width), static_cast<long long>(h.height));
  if (h.bytes_per_line == 0) return refuse("PCX rows of 0 bytes");
  if (h.bits == 8 && h.planes == 1) {
    kind = PcxKind::indexed_256;
  } else if (h.bits == 8 && (h.planes == 3 || h.planes == 4)) {
    kind = PcxKind::true_colour;
  } else if (h.bits == 1 && h.planes >= 1 && h.planes <= 4) {
    kind = PcxKind::planar;
  } else if ((h.bits == 2 || h.bits == 4) && h.planes == 1) {
    kind = PcxKind::packed;
  } else {
    return refuse("%d-bit PCX is not supported (%d bits x %d planes)", h.bits * h.planes, h.bits, h.planes);
  }
  return {};
}

// The EGA's colours, for files whose header holds no palette.
constexpr uint8_t EGA_COLOURS[48] = {0,   0,   0,   0,   0,   170, 0,   170, 0,   0,   170, 170, 170, 0,   0,   170,
                                     0,   170, 170, 85,  0,   170, 170, 170, 85,  85,  85,  85,  85,  255, 85,  255,
                                     85,  85,  255, 255, 255, 85,  85,  255, 85,  255, 255, 255, 85,  255, 255, 255};

// The header's palette for pictures of up to 16 colours: its entries, or
// black and white for a 1-bit picture and the EGA's colours otherwise when
// it holds only zeros.
void header_palette(const PcxHeader& h, int colours, Palette& palette) {
  const bool empty = std::all_of(h.colour_map, h.colour_map + 3 * colours, [](uint8_t v) { return v == 0; });
  const uint8_t* map = h.colour_map;
  const uint8_t black_white[6] = {0, 0, 0, 255, 255, 255};
  if (empty) map = colours == 2 ? black_white : EGA_COLOURS;
  for (int i = 0; i < 3 * colours; ++i) palette.rgb[i] = static_cast<uint8_t>(map[i] >> 2);
}

// The run being written out while rows are decoded.
struct Runs {
  uint8_t value = 0;
  int remaining = 0;
};

// n bytes of the image stream into row; the number decoded, n unless the
// file ends first (the rest of the row is then 0).
size_t decode_row(FileReader& in, bool run_length, Runs& runs, uint8_t* row, size_t n) {
  size_t i = 0;
  if (!run_length) {
    i = read_bytes(in, row, n);
    std::memset(row + i, 0, n - i);
    return i;
  }
  while (i < n) {
    if (runs.remaining > 0) {
      size_t take = std::min(static_cast<size_t>(runs.remaining), n - i);
      std::memset(row + i, runs.value, take);
      i += take;
      runs.remaining -= static_cast<int>(take);
      continue;
    }
    uint8_t b = read_u8(in);
    if (in.past_end) break;
    if ((b & 0xC0) != 0xC0) {
      row[i++] = b;
      continue;
    }
    runs.remaining = b & 0x3F;
    runs.value = read_u8(in);
    if (in.past_end) break;
  }
  std::memset(row + i, 0, n - i);
  return i;
}

// One decoded row (planes x bytes_per_line bytes) as picture row y.
void place_row(Canvas& c, const PcxHeader& h, PcxKind kind, int64_t y, const uint8_t* row,
               uint8_t* pixels) {
  const size_t bpl = static_cast<size_t>(h.bytes_per_line);
  const size_t n = static_cast<size_t>(std::min(h.width, columns_wanted(c)));
  switch (kind) {
    case PcxKind::indexed_256:
      put_indices(c, y, 0, row, static_cast<int64_t>(std::min(n, bpl)));
      return;
    case PcxKind::true_colour: {
      const size_t m = std::min(n, bpl);
      for (size_t x = 0; x < m; ++x) {
        pixels[3 * x] = row[x];
        pixels[3 * x + 1] = row[bpl + x];
        pixels[3 * x + 2] = row[2 * bpl + x];
      }
      put_colours(c, y, 0, pixels, static_cast<int64_t>(m));
      return;
    }
    case PcxKind::planar: {
      const uint8_t* rows[4] = {row, row + bpl, row + 2 * bpl, row + 3 * bpl};
      const size_t m = std::min(n, 8 * bpl);
      planes_to_pixels(rows, h.planes, pixels, m);
      put_indices(c, y, 0, pixels, static_cast<int64_t>(m));
      return;
    }
    case PcxKind::packed: {
      const int per_byte = 8 / h.bits;
      const int mask = (1 << h.bits) - 1;
      const size_t m = std::min(n, static_cast<size_t>(per_byte) * bpl);
      for (size_t x = 0; x < m; ++x) {
        int shift = 8 - h.bits * (static_cast<int>(x % per_byte) + 1);
        pixels[x] = static_cast<uint8_t>(row[x / per_byte] >> shift & mask);
      }
      put_indices(c, y, 0, pixels, static_cast<int64_t>(m));
      return;
    }
  }
}

bool palette_block_at(FileReader& in, long position, Palette& palette) {
  if (position < 0) return false;
  seek_reader(in, position);
  uint8_t block[1 + sizeof palette.rgb];
  if (read_bytes(in, block, sizeof block) != sizeof block || block[0] != PCX_PALETTE_MARKER) return false;
  for (size_t i = 0; i < sizeof palette.rgb; ++i) palette.rgb[i] = static_cast<uint8_t>(block[i + 1] >> 2);
  return true;
}

// The 256-colour palette block: right after the image, else the file's last
// 769 bytes; without it the palette stays as it was.
void read_palette_block(FileReader& in, long image_end, Palette& palette) {
  if (!palette_block_at(in, image_end, palette)) palette_block_at(in, in.length - 769, palette);
}

void make_header(uint8_t* b, int w, int h) {
  std::memset(b, 0, PCX_HEADER_BYTES);
  b[0] = 0x0A;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  put16(b + 8, w - 1);
  put16(b + 10, h - 1);
  put16(b + 12, 320);
  put16(b + 14, 200);
  b[65] = 1;
  put16(b + 66, w);
  put16(b + 68, 1);
  put16(b + 70, w);
  put16(b + 72, h);
}
}  // namespace

size_t pcx_encode_row(const uint8_t* row, size_t n, uint8_t* out) {
  size_t o = 0;
  for (size_t x = 0; x < n;) {
    uint8_t v = row[x];
    size_t count = 1;
    while (count < 63 && x + count < n && row[x + count] == v) ++count;
    if (count > 1 || v >= 0xC0) out[o++] = static_cast<uint8_t>(0xC0 + count);
    out[o++] = v;
    x += count;
  }
  return o;
}

ReadResult read_pcx(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t bytes[PCX_HEADER_BYTES] = {};
  if (read_bytes(in, bytes, sizeof bytes) != sizeof bytes) return ended(in, true);
  const PcxHeader h = parse_header(bytes);
  PcxKind kind = PcxKind::indexed_256;
  if (ReadResult r = check(h, kind); r.status == ReadStatus::refused) return r;
  Canvas c;
  if (!make_canvas(c, out, h.width, h.height, kind == PcxKind::true_colour)) {
    return refuse("not enough memory");
  }
  if (kind == PcxKind::planar) header_palette(h, 1 << h.planes, palette);
  if (kind == PcxKind::packed) header_palette(h, 1 << h.bits, palette);
  const size_t row_bytes = static_cast<size_t>(h.planes * h.bytes_per_line);
  // The decoded row, and its pixels as far as they land (whole groups of 8).
  uint8_t* row = row_buffer(0, row_bytes);
  uint8_t* pixels = row_buffer(1, static_cast<size_t>(std::min(h.width, columns_wanted(c)) + 8) * 3);
  if (row == nullptr || pixels == nullptr) return refuse("not enough memory");
  Runs runs;
  ReadResult result;
  for (int64_t y = 0; y < h.height; ++y) {
    const size_t got = decode_row(in, h.encoding == 1, runs, row, row_bytes);
    if (got == 0 && y == 0) return ended(in, true);
    if (row_wanted(c, y)) place_row(c, h, kind, y, row, pixels);
    if (got < row_bytes) {
      result = truncated(in);
      break;
    }
  }
  if (result.status == ReadStatus::refused) return result;
  if (kind == PcxKind::indexed_256 && result.status == ReadStatus::read) {
    read_palette_block(in, reader_position(in), palette);
  }
  finish_canvas(c, palette);
  return result;
}

bool write_pcx(DosFile* file, const PictureImage& image, const Palette& palette) {
  uint8_t header[PCX_HEADER_BYTES];
  make_header(header, image.width, image.height);
  if (!write_bytes(file, header, sizeof header)) return false;
  const size_t w = static_cast<size_t>(image.width);
  std::vector<uint8_t> coded(2 * w);
  for (int y = 0; y < image.height; ++y) {
    size_t n = pcx_encode_row(image.pixels + static_cast<size_t>(y) * w, w, coded.data());
    if (!write_bytes(file, coded.data(), n)) return false;
  }
  uint8_t block[1 + sizeof palette.rgb];
  block[0] = PCX_PALETTE_MARKER;
  for (size_t i = 0; i < sizeof palette.rgb; ++i) block[i + 1] = static_cast<uint8_t>(palette.rgb[i] << 2);
  return write_bytes(file, block, sizeof block);
}
