// BMP reading and writing.  The reader takes the palette from the 1024 bytes
// after the info header and reads the pixel data as 8-bit rows, whatever the
// header says about them.  It reads only the part of each stored row that the
// screen shows, straight into the destination, so no size in the file decides
// an allocation; rows the file does not hold stay 0.
#include "files/bmp.h"
#include <algorithm>
#include <cstring>

namespace {
constexpr int FILE_HEADER_BYTES = 14;
constexpr int INFO_HEADER_BYTES = 40;
constexpr int SCROLL_STEP = 8;

uint32_t le32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void put16(uint8_t* b, uint32_t v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

// Emits the low byte first whatever the machine's byte order: 1078 (0x436) becomes 36 04 00 00.
void put32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The entries the header bytes hold (got of them read): blue, green, red, 0,
// each 8-bit component to 6 bits.
void take_palette(const uint8_t* header, size_t got, Palette& palette) {
  for (size_t i = 0; i < 256; ++i) {
    size_t at = FILE_HEADER_BYTES + INFO_HEADER_BYTES + 4 * i;
    if (at + 3 > got) return;
    palette.rgb[3 * i] = static_cast<uint8_t>(header[at + 2] >> 2);
    palette.rgb[3 * i + 1] = static_cast<uint8_t>(header[at + 1] >> 2);
    palette.rgb[3 * i + 2] = static_cast<uint8_t>(header[at] >> 2);
  }
}

BmpView view_of(const uint8_t* header) {
  BmpView v{};
  v.data_offset = le32(header + 10);
  v.width = static_cast<int32_t>(le32(header + 18));
  v.height = static_cast<int32_t>(le32(header + 22));
  v.stride = (v.width + 3) / 4 * 4;
  return v;
}

void make_header(uint8_t* b, const PictureImage& image, const Palette& palette) {
  // Fields not set below stay 0, among them the compression (none) and the colour count (all 256).
  std::memset(b, 0, BMP_HEADER_BYTES);
  const uint32_t w = static_cast<uint32_t>(image.width);
  const uint32_t h = static_cast<uint32_t>(image.height);
  b[0] = 'B';
  b[1] = 'M';
  put32(b + 2, w * h + BMP_HEADER_BYTES);
  put32(b + 10, BMP_HEADER_BYTES);
  put32(b + 14, INFO_HEADER_BYTES);
  put32(b + 18, w);
  // A positive height marks the rows as bottom-up, matching the order in which write_bmp sends
  // them.
  put32(b + 22, h);
  put16(b + 26, 1);
  put16(b + 28, 8);
  put32(b + 34, w * h);
  for (size_t i = 0; i < 256; ++i) {
    uint8_t* entry = b + FILE_HEADER_BYTES + INFO_HEADER_BYTES + 4 * i;
    // Undoes the shift in read_bmp_palette: 63 is written as 252 and read back as 63.
    entry[0] = static_cast<uint8_t>(palette.rgb[3 * i + 2] << 2);
    entry[1] = static_cast<uint8_t>(palette.rgb[3 * i + 1] << 2);
    entry[2] = static_cast<uint8_t>(palette.rgb[3 * i] << 2);
  }
}
}  // namespace

bool read_bmp_header(FileReader& in, BmpView& view, Palette& palette) {
  uint8_t header[BMP_HEADER_BYTES] = {};
  seek_reader(in, 0);
  size_t got = read_bytes(in, header, sizeof header);
  // Without the sizes there is no picture to speak of.
  if (got < FILE_HEADER_BYTES + 12) return false;
  take_palette(header, got, palette);
  view = view_of(header);
  return true;
}

void read_bmp_view(FileReader& in, const BmpView& v, const PictureBuffer& out) {
  const int64_t ww = out.width;
  const int64_t wh = out.height;
  std::memset(out.pixels, 0, std::min(out.capacity, static_cast<size_t>(ww * wh)));
  int64_t below = v.height - wh > v.view_y ? v.height - v.view_y - wh : 0;
  int64_t rows = std::min(v.height, wh);
  int64_t n = std::min(v.width - v.view_x, ww);
  if (n <= 0) return;
  for (int64_t r = 0; r < rows; ++r) {
    int64_t position = v.data_offset + (below + r) * v.stride + v.view_x;
    if (position >= in.length) return;
    int64_t screen_row = rows - 1 - r;
    if (static_cast<size_t>((screen_row + 1) * ww) > out.capacity) continue;
    seek_reader(in, static_cast<long>(position));
    read_bytes(in, out.pixels + screen_row * ww, static_cast<size_t>(n));
  }
}

bool move_bmp_view(BmpView& v, int scan, int screen_width, int screen_height) {
  const int64_t ww = screen_width;
  const int64_t wh = screen_height;
  switch (scan) {
    case 71:  // Home
      if (v.view_x >= ww) v.view_x -= ww;
      return true;
    case 72:  // Up
      if (v.view_y >= SCROLL_STEP) v.view_y -= SCROLL_STEP;
      return true;
    case 73:  // PgUp
      if (v.view_y >= wh) v.view_y -= wh;
      return true;
    case 75:  // Left
      if (v.view_x >= SCROLL_STEP) v.view_x -= SCROLL_STEP;
      return true;
    case 77:  // Right
      if (v.view_x < v.width - SCROLL_STEP) v.view_x += SCROLL_STEP;
      return true;
    case 79:  // End
      if (v.view_x < v.width - ww) v.view_x += ww;
      return true;
    case 80:  // Down
      if (v.view_y < v.height - SCROLL_STEP) v.view_y += SCROLL_STEP;
      return true;
    case 81:  // PgDn
      if (v.view_y < v.height - wh) v.view_y += wh;
      return true;
    default:
      return false;
  }
}

bool read_bmp(FileReader& in, const PictureBuffer& out, Palette& palette) {
  BmpView v;
  if (read_bmp_header(in, v, palette)) read_bmp_view(in, v, out);
  return true;
}

// Stops at the first failed write, leaving what was already written in the file; closing it is
// left to the caller.
bool write_bmp(DosFile* file, const PictureImage& image, const Palette& palette) {
  uint8_t header[BMP_HEADER_BYTES];
  make_header(header, image, palette);
  if (!write_bytes(file, header, sizeof header)) return false;
  const size_t w = static_cast<size_t>(image.width);
  for (int y = image.height - 1; y >= 0; --y) {
    if (!write_bytes(file, image.pixels + static_cast<size_t>(y) * w, w)) return false;
  }
  return true;
}
