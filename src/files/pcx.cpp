// PCX reading and writing.  The reader decodes every file as 8-bit single-
// plane run-length data from the sizes in its header, trusts none of them:
// runs are cut at the end of the image and of the destination, decoding stops
// where the file ends, and an image larger than the destination is decoded on
// without being stored, so that the palette behind it is still found.
#include "files/pcx.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "files/relayout.h"

namespace {
struct PcxHeader {
  int width, height;
  int bytes_per_line;
};

int le16(const uint8_t* b) { return b[0] | b[1] << 8; }

void put16(uint8_t* b, int v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

PcxHeader parse_header(const uint8_t* b) {
  PcxHeader h;
  h.width = le16(b + 8) - le16(b + 4) + 1;
  h.height = le16(b + 10) - le16(b + 6) + 1;
  h.bytes_per_line = le16(b + 66);
  return h;
}

// Decodes runs until total bytes are produced or the file ends; the bytes
// beyond capacity are counted but not stored.
void decode_image(FileReader& in, int64_t total, uint8_t* pixels, size_t capacity) {
  int64_t written = 0;
  const int64_t stored = static_cast<int64_t>(capacity);
  while (written < total) {
    uint8_t b = read_u8(in);
    if (in.past_end) return;
    int64_t count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      b = read_u8(in);
      if (in.past_end) return;
    }
    count = std::min(count, total - written);
    int64_t end = std::min(written + count, stored);
    if (end > written) {
      std::memset(pixels + written, b, static_cast<size_t>(end - written));
    }
    written += count;
  }
}

// The palette block after the image: the marker, then 768 8-bit components.
// The components present in a short file are taken; without the marker the
// palette stays as it was.
void read_palette_block(FileReader& in, Palette& palette) {
  uint8_t block[1 + sizeof palette.rgb];
  size_t got = read_bytes(in, block, sizeof block);
  if (got == 0 || block[0] != PCX_PALETTE_MARKER) return;
  for (size_t i = 0; i + 1 < got; ++i) palette.rgb[i] = static_cast<uint8_t>(block[i + 1] >> 2);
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

bool read_pcx(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t bytes[PCX_HEADER_BYTES] = {};
  read_bytes(in, bytes, sizeof bytes);
  PcxHeader h = parse_header(bytes);
  return decode_relaid(out, needs_relayout(h.width, out.width), [&](const PictureBuffer& target) {
    decode_image(in, int64_t{h.bytes_per_line} * h.height, target.pixels, target.capacity);
    read_palette_block(in, palette);
    return true;
  });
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
