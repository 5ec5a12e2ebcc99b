// IFF picture reading.  The whole file is held in memory and its chunks are
// walked once; every chunk, the CMAP's colours, the plane rows and the byte
// runs are checked against the data that are really there, and every pixel
// written lies inside the destination.
#include "files/lbm.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {
// Where a chunk's data lie in the file data; size 0 when absent.
struct Span {
  size_t start = 0, size = 0;
  bool found = false;
};

struct LbmChunks {
  int width = 0, height = 0, planes = 0, compression = 0;
  Span cmap, body;
};

uint32_t be32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
         static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// A byte of the file data, 0 past its end.
uint8_t byte_at(const uint8_t* data, size_t size, size_t at) { return at < size ? data[at] : 0; }

void note_bmhd(const uint8_t* data, size_t size, size_t at, LbmChunks& c) {
  c.width = byte_at(data, size, at) << 8 | byte_at(data, size, at + 1);
  c.height = byte_at(data, size, at + 2) << 8 | byte_at(data, size, at + 3);
  c.planes = byte_at(data, size, at + 8);
  c.compression = byte_at(data, size, at + 10);
}

// The chunks from offset 12 on, each an identifier, a length, the data and a
// pad byte after odd lengths; a chunk running past the end keeps what is there.
LbmChunks walk_chunks(const uint8_t* data, size_t size) {
  LbmChunks c;
  uint64_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* id = data + pos;
    uint64_t length = be32(data + pos + 4);
    size_t start = static_cast<size_t>(pos + 8);
    Span span{start, static_cast<size_t>(std::min<uint64_t>(length, size - start)), true};
    if (std::memcmp(id, "BMHD", 4) == 0) note_bmhd(data, size, start, c);
    if (std::memcmp(id, "CMAP", 4) == 0) c.cmap = span;
    if (std::memcmp(id, "BODY", 4) == 0) c.body = span;
    pos = start + length + (length & 1);
  }
  return c;
}

void copy_cmap(const uint8_t* data, Span cmap, Palette& palette) {
  size_t colours = std::min<size_t>(cmap.size / 3, 256);
  for (size_t i = 0; i < 3 * colours; ++i) {
    palette.rgb[i] = static_cast<uint8_t>(data[cmap.start + i] >> 2);
  }
}

// Bit planes: per row, the width pixels cleared, then one padded plane row
// per plane ORed in, plane p giving the value 1 << p.  Stops where the BODY
// runs out; a row whose first plane row is missing is left as it was.
void unpack_planes(const uint8_t* body, size_t body_size, const LbmChunks& c, uint8_t* pixels,
                   size_t capacity, size_t stride) {
  size_t row_bytes = static_cast<size_t>((c.width + 15) / 16) * 2;
  size_t width = static_cast<size_t>(c.width);
  size_t next = 0;
  for (size_t r = 0; r < static_cast<size_t>(c.height); ++r) {
    size_t row = r * stride;
    if (row >= capacity) return;
    if (c.planes > 0 && body_size - next < row_bytes) return;
    size_t columns = std::min(width, capacity - row);
    std::memset(pixels + row, 0, columns);
    for (int p = 0; p < c.planes; ++p) {
      if (body_size - next < row_bytes) return;
      const uint8_t* plane = body + next;
      next += row_bytes;
      uint8_t value = static_cast<uint8_t>(1u << p);  // 0 from the ninth plane on
      for (size_t x = 0; x < columns; ++x) {
        if (plane[x >> 3] & (0x80 >> (x & 7))) pixels[row + x] |= value;
      }
    }
  }
}

// One byte-run stream, one byte per pixel: control n 0-127 copies the next
// n + 1 bytes, 129-255 repeats the next byte 257 - n times, 128 does nothing.
// Every run is cut to the bytes the BODY still holds and the room left.
void unpack_runs(const uint8_t* body, size_t body_size, size_t limit, uint8_t* pixels) {
  size_t in = 0, out = 0;
  while (out < limit && in < body_size) {
    uint8_t n = body[in++];
    if (n < 128) {
      size_t take = std::min({size_t{n} + 1, body_size - in, limit - out});
      std::memcpy(pixels + out, body + in, take);
      in += n + 1u;
      out += take;
    } else if (n > 128) {
      if (in == body_size) return;
      size_t take = std::min(size_t{257u - n}, limit - out);
      std::memset(pixels + out, body[in++], take);
      out += take;
    }
  }
}

bool is_iff_picture(const uint8_t* data, size_t size) {
  return (size >= 4 && std::memcmp(data, "FORM", 4) == 0) ||
         (size >= 12 && std::memcmp(data + 8, "ILBM", 4) == 0);
}
}  // namespace

bool read_lbm(FileReader& in, const PictureBuffer& out, Palette& palette) {
  if (in.length <= 0 || in.length > LBM_MAX_BYTES) return true;
  size_t size = static_cast<size_t>(in.length);
  std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[size]);
  if (file == nullptr || read_bytes(in, file.get(), size) != size) return true;
  const uint8_t* data = file.get();
  if (!is_iff_picture(data, size)) return true;
  LbmChunks c = walk_chunks(data, size);
  if (c.cmap.found) copy_cmap(data, c.cmap, palette);
  if (!c.body.found) return true;
  const uint8_t* body = data + c.body.start;
  const size_t stride = static_cast<size_t>(out.width);
  if (c.compression == 0) unpack_planes(body, c.body.size, c, out.pixels, out.capacity, stride);
  if (c.compression == 1) {
    size_t limit = std::min(static_cast<size_t>(c.height) * stride, out.capacity);
    unpack_runs(body, c.body.size, limit, out.pixels);
  }
  return true;
}
