// PIX reading and writing.  The reader trusts nothing in the file: the work
// area holds only what the file can supply, the pixels are never written
// past the destination, and a damaged file loads as far as it is sound.
#include "files/formats/pix.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include "files/picture/canvas.h"
#include "files/picture/relayout.h"
#include "gfx/rle.h"
#include "machine/dos/dos.h"

namespace {
struct PixHeader {
  int data_offset;
  int width, height;
  int encoding;
};

PixHeader parse_header(const uint8_t* b) {
  PixHeader h;
  h.data_offset = b[4];
  h.width = static_cast<int16_t>(b[5] | b[6] << 8);
  h.height = static_cast<int16_t>(b[7] | b[8] << 8);
  h.encoding = b[9];
  return h;
}

std::unique_ptr<uint8_t[]> allocate(size_t n) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[std::max<size_t>(n, 1)]);
}

// The stored data of length bytes at the reader's position go into a work
// area no larger than the bytes the member still holds (and the largest
// picture kept whole); then the reader is put after them, at the palette.
// Either copied or unpacked into pixels.  The number of data bytes read, -1 when the work
// area could not be allocated.
long read_data(FileReader& in, int64_t length, bool stored_unpacked, uint8_t* pixels,
               size_t capacity) {
  long data_start = reader_position(in);
  int64_t left = std::max<int64_t>(in.length - data_start, 0);
  size_t area_bytes = static_cast<size_t>(std::min({length, left, WHOLE_MOST_PIXELS}));
  std::unique_ptr<uint8_t[]> area = allocate(area_bytes);
  if (area == nullptr) return -1;
  size_t got = read_bytes(in, area.get(), area_bytes);
  if (stored_unpacked) {
    std::memcpy(pixels, area.get(), std::min(got, capacity));
  } else {
    rle_unpack(area.get(), got, pixels, capacity);
  }
  seek_reader(in, static_cast<long>(data_start + length));
  return static_cast<long>(got);
}

// What came of reading the data and the palette: a refusal when the work
// area could not be had or the file holds none of the data it announces.
ReadResult outcome(const FileReader& in, long got) {
  if (got < 0) return refuse("not enough memory");
  if (!in.past_end) return {};
  return ended(in, got == 0);
}

ReadResult read_headerless(FileReader& in, uint8_t* pixels, size_t capacity, Palette& palette) {
  seek_reader(in, 0);
  uint16_t length = read_u16(in);
  long got = read_data(in, length, false, pixels, capacity);
  if (got >= 0) read_bytes(in, palette.rgb, sizeof palette.rgb);
  return outcome(in, got);
}

ReadResult read_body(FileReader& in, const PixHeader& h, uint8_t* pixels, size_t capacity,
                     Palette& palette) {
  seek_reader(in, h.data_offset);
  int64_t length = h.width == 320 && h.height == 200 ? int64_t{read_u16(in)}
                                                     : int64_t{static_cast<int32_t>(read_u32(in))};
  length = std::max<int64_t>(length, 0);
  bool stored_unpacked = length == int64_t{h.width} * h.height;
  long got = read_data(in, length, stored_unpacked, pixels, capacity);
  if (got >= 0) read_bytes(in, palette.rgb, sizeof palette.rgb);
  return outcome(in, got);
}

void write_length(uint8_t* b, size_t length, bool short_length) {
  for (int i = 0; i < (short_length ? 2 : 4); ++i) b[i] = static_cast<uint8_t>(length >> (8 * i));
}
}  // namespace

ReadResult read_pix(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t bytes[PIX_HEADER_BYTES] = {};
  read_bytes(in, bytes, sizeof bytes);
  if (std::memcmp(bytes, "PIX", 3) != 0) return read_headerless(in, out.pixels, out.capacity, palette);
  if (in.past_end) return ended(in, true);
  PixHeader h = parse_header(bytes);
  if (h.encoding != 0) return refuse("PIX encoding %d is not supported", h.encoding);
  if (h.width <= 0 || h.height <= 0) return refuse("picture of %d x %d pixels", h.width, h.height);
  if (h.width == out.width || needs_relayout(h.width, out.width)) {
    // Refused reads are not re-laid: the scratch copy is dropped.
    ReadResult r;
    decode_relaid(out, needs_relayout(h.width, out.width), [&](const PictureBuffer& target) {
      r = read_body(in, h, target.pixels, target.capacity, palette);
      return r.status != ReadStatus::refused;
    });
    return r;
  }
  // Another width: the picture unpacked by itself, then laid on the rows.
  // Run-length data unpack to at most 64 times their length, so the file's
  // length bounds what is allocated; rows past that are black.
  const size_t bytes_needed = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  if (bytes_needed > static_cast<size_t>(WHOLE_MOST_PIXELS)) {
    return refuse("picture of %d x %d pixels is too large", h.width, h.height);
  }
  const size_t held = std::min(bytes_needed, static_cast<size_t>(std::max<long>(in.length, 0)) * 64);
  std::unique_ptr<uint8_t[]> picture = allocate(held);
  Canvas c;
  if (picture == nullptr || !make_canvas(c, out, h.width, h.height, false)) return refuse("not enough memory");
  std::memset(picture.get(), 0, held);
  ReadResult r = read_body(in, h, picture.get(), held, palette);
  if (r.status == ReadStatus::refused) return r;
  const int64_t rows = static_cast<int64_t>(held / static_cast<size_t>(h.width));
  for (int64_t y = 0; y < rows && row_wanted(c, y); ++y) {
    put_indices(c, y, 0, picture.get() + y * h.width, h.width);
  }
  finish_canvas(c, palette);
  return r;
}

bool write_pix(DosFile* file, const PictureImage& image, const Palette& palette) {
  const uint8_t* pixels = image.pixels;
  int w = image.width;
  int h = image.height;
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  uint8_t header[PIX_HEADER_BYTES] = {'P', 'I', 'X', 2, PIX_HEADER_BYTES,
                                      static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                      static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8),
                                      0, 1};
  const uint8_t* data = pixels;
  size_t length = n;
  std::unique_ptr<uint8_t[]> area = allocate(n + RLE_PACK_SLACK);
  if (area != nullptr) {
    size_t packed = rle_pack(pixels, n, area.get());
    if (packed != 0) {
      data = area.get();
      length = packed;
    }
  } else {
    dos_console_write("\a");
    dos_console_write("Not enough memory!\n");
    dos_console_write("\a");
  }
  bool short_length = w == 320 && h == 200;
  uint8_t length_bytes[4];
  write_length(length_bytes, length, short_length);
  return write_bytes(file, header, sizeof header) &&
         write_bytes(file, length_bytes, short_length ? 2 : 4) &&
         write_bytes(file, data, length) &&
         write_bytes(file, palette.rgb, sizeof palette.rgb);
}
