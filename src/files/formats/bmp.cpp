// BMP headers, the view's moves and the writer.  The headers are checked
// before anything is read: the sizes, the bits per pixel and the compression
// must make sense together, and the palette and the pixel data must lie in
// the file.  No size in the file decides an allocation.
#include "files/formats/bmp.h"
#include <algorithm>
#include <cstring>
#include "files/picture/canvas.h"

namespace {
constexpr int FILE_HEADER_BYTES = 14;
constexpr int INFO_HEADER_BYTES = 40;
constexpr int OS2_CORE_BYTES = 12;
constexpr int OS2_V2_BYTES = 64;

// Each byte is widened to unsigned before its shift: as an int, a top byte of 0x80 or more shifted
// by 24 would run into the sign bit. Callers that need a signed field cast the result to int32_t.
uint32_t le32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
int le16(const uint8_t* b) { return b[0] | b[1] << 8; }

void put16(uint8_t* b, uint32_t v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The default layouts of 16- and 32-bit pixels: 5-5-5 and 8-8-8.
void default_masks(BmpInfo& info) {
  // Masks stand in the order red, green, blue. At 16 bits the top bit belongs to none of them.
  // Every other depth gets the 8-8-8 set, and masks read from the file replace either.
  if (info.bits == 16) {
    info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
  } else {
    info.masks[0] = 0xFF0000, info.masks[1] = 0x00FF00, info.masks[2] = 0x0000FF;
  }
}

// Runs on an info already filled in, so a top-down height has been made positive and only a true 0
// is refused for height. Only the start of the pixel data is compared with the file's length; a
// file that ends partway through its rows passes.
ReadResult check(const BmpInfo& info, long file_length) {
  const int b = info.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return refuse("%d-bit BMP is not supported", b);
  switch (info.compression) {
    case BMP_RGB:
      break;
    case BMP_RLE8:
      if (b != 8) return refuse("RLE8 compression of a %d-bit BMP", b);
      break;
    case BMP_RLE4:
      if (b != 4) return refuse("RLE4 compression of a %d-bit BMP", b);
      break;
    case BMP_BITFIELDS:
    case BMP_ALPHABITFIELDS:
      if (b != 16 && b != 32) return refuse("bit-field masks in a %d-bit BMP", b);
      // One or two empty masks are let through; only a picture with no colour bits at all is
      // refused.
      if (info.masks[0] == 0 && info.masks[1] == 0 && info.masks[2] == 0) return refuse("BMP bit-field masks are all 0");
      break;
    case 4:
      return refuse("JPEG-compressed BMP is not supported");
    case 5:
      return refuse("PNG-compressed BMP is not supported");
    default:
      return refuse("BMP compression %d is not supported", info.compression);
  }
  if (info.width <= 0 || info.height <= 0) {
    return refuse("picture of %lld x %lld pixels", static_cast<long long>(info.width),
                  static_cast<long long>(info.height));
  }
  if (info.data_offset >= file_length) return refuse("no pixel data (they would start at byte %lld)",
                                                     static_cast<long long>(info.data_offset));
  return {};
}
}  // namespace

ReadResult read_bmp_info(FileReader& in, BmpInfo& info) {
  // Room for the file header and the longest info header accepted, 124 bytes, so one read serves
  // every variant.
  uint8_t h[FILE_HEADER_BYTES + 124] = {};
  seek_reader(in, 0);
  size_t got = read_bytes(in, h, sizeof h);
  if (got < 2 || h[0] != 'B' || h[1] != 'M') return refuse("not a BMP picture");
  if (got < FILE_HEADER_BYTES + 4) return ended(in, true);
  const uint8_t* i = h + FILE_HEADER_BYTES;
  const uint32_t size = le32(i);
  // 16 bytes is the shortest header past the 12-byte one that still holds the bits per pixel, at
  // offsets 14 and 15.
  if (size != OS2_CORE_BYTES && (size < 16 || size > 124)) return refuse("BMP info header of %u bytes", size);
  if (got < FILE_HEADER_BYTES + size) return ended(in, true);
  // Nothing before this touches info, so the refusals above leave the caller's as it was. The
  // reset gives defaults to the fields a short header does not reach.
  info = BmpInfo{};
  info.data_offset = le32(h + 10);
  if (size == OS2_CORE_BYTES) {
    info.width = le16(i + 4);
    info.height = le16(i + 6);
    info.bits = le16(i + 10);
    info.palette_bytes = 3;
  } else {
    info.width = static_cast<int32_t>(le32(i + 4));
    // Widened to 64 bits before the sign is turned, since -2147483648 has no positive counterpart
    // in 32 bits.
    int64_t height = static_cast<int32_t>(le32(i + 8));
    info.top_down = height < 0;
    info.height = height < 0 ? -height : height;
    info.bits = le16(i + 14);
    info.palette_bytes = 4;
    // The size guards matter because h also holds what follows a short header: without them
    // palette bytes would be taken for these fields.
    if (size >= 20) info.compression = static_cast<int>(le32(i + 16));
    // Capped at 65536 while still unsigned, so a huge count cannot turn negative as an int.
    if (size >= 36) info.colours = static_cast<int>(std::min<uint32_t>(le32(i + 32), 1u << 16));
    // The OS/2 2.x header numbers its compressions its own way: only none and
    // the two run-length ones mean the same.
    if (size == OS2_V2_BYTES && info.compression > BMP_RLE4) info.compression = 100 + info.compression;
  }
  info.palette_offset = FILE_HEADER_BYTES + size;
  default_masks(info);
  if (info.compression == BMP_BITFIELDS || info.compression == BMP_ALPHABITFIELDS) {
    const uint8_t* m = i + INFO_HEADER_BYTES;  // inside the header from 52 bytes on, else after it
    uint8_t after[12] = {};
    // With a 40-byte header the masks take bytes 54 to 65, and the palette moves from 54 to 66, or
    // to 70 when a fourth mask follows. That fourth mask is stepped over, not read.
    if (size < 52) {
      seek_reader(in, FILE_HEADER_BYTES + size);
      if (read_bytes(in, after, sizeof after) != sizeof after) return ended(in, true);
      m = after;
      info.palette_offset += info.compression == BMP_ALPHABITFIELDS ? 16 : 12;
    }
    for (int k = 0; k < 3; ++k) info.masks[k] = le32(m + 4 * k);
  }
  // A count of 0 means the full table: at 4 bits both 0 and 300 become 16. This limit of 256 is
  // also what keeps read_bmp_palette inside its buffer.
  if (info.bits <= 8) {
    int most = 1 << info.bits;
    info.colours = info.colours == 0 || info.colours > most ? most : info.colours;
  } else {
    info.colours = 0;
  }
  // The palette must end where the pixels begin. With 4-byte entries from byte 54 and pixels at
  // 454 there is room for 100, so a count of 256 drops to 100.
  if (info.data_offset >= info.palette_offset) {
    int64_t room = (info.data_offset - info.palette_offset) / info.palette_bytes;
    info.colours = static_cast<int>(std::min<int64_t>(info.colours, room));
  }
  // Rows are padded to whole 32-bit words: 10 pixels of 4 bits are 40 bits, which take 2 words, or
  // 8 bytes.
  info.stride = (info.width * info.bits + 31) / 32 * 4;
  return check(info, in.length);
}

void read_bmp_palette(FileReader& in, const BmpInfo& info, Palette& palette) {
  uint8_t entries[256 * 4];
  seek_reader(in, static_cast<long>(info.palette_offset));
  size_t got = read_bytes(in, entries, static_cast<size_t>(info.colours * info.palette_bytes));
  // Takes whole entries only: 10 bytes of 3-byte entries give 3. Colours past those keep what the
  // palette held before.
  for (size_t n = 0; (n + 1) * static_cast<size_t>(info.palette_bytes) <= got; ++n) {
    const uint8_t* e = entries + n * static_cast<size_t>(info.palette_bytes);
    palette.rgb[3 * n] = static_cast<uint8_t>(e[2] >> 2);
    palette.rgb[3 * n + 1] = static_cast<uint8_t>(e[1] >> 2);
    palette.rgb[3 * n + 2] = static_cast<uint8_t>(e[0] >> 2);
  }
}

bool move_bmp_view(BmpView& v, int scan, int screen_width, int screen_height) {
  // The moves work on a PictureView, so the position is copied in and then back out, whatever the
  // answer.
  PictureView view{v.info.width, v.info.height, v.view_x, v.view_y};
  const bool moving = move_view(view, scan, screen_width, screen_height);
  v.view_x = view.x;
  v.view_y = view.y;
  return moving;
}

ReadResult read_bmp(FileReader& in, const PictureBuffer& out, Palette& palette) {
  BmpView v{};
  // A refusal returns before the palette or the picture is touched. The zeroed view puts the
  // picture's top-left corner at the screen's.
  if (ReadResult r = read_bmp_info(in, v.info); r.status == ReadStatus::refused) return r;
  read_bmp_palette(in, v.info, palette);
  return read_bmp_view(in, v, out, palette);
}

namespace {
void make_header(uint8_t* b, const PictureImage& image, const Palette& palette) {
  // Fields not set below rely on this zero: compression (none), the colour count (0, the full 256)
  // and the fourth byte of each palette entry.
  std::memset(b, 0, BMP_HEADER_BYTES);
  const uint32_t w = static_cast<uint32_t>(image.width);
  const uint32_t h = static_cast<uint32_t>(image.height);
  b[0] = 'B';
  b[1] = 'M';
  put32(b + 2, w * h + BMP_HEADER_BYTES);
  put32(b + 10, BMP_HEADER_BYTES);
  put32(b + 14, INFO_HEADER_BYTES);
  put32(b + 18, w);
  put32(b + 22, h);
  put16(b + 26, 1);
  put16(b + 28, 8);
  put32(b + 34, w * h);
  for (size_t i = 0; i < 256; ++i) {
    uint8_t* entry = b + FILE_HEADER_BYTES + INFO_HEADER_BYTES + 4 * i;
    // 6-bit levels go up by two bits, so 63 is stored as 252 and the reader's shift down gives 63
    // again.
    entry[0] = static_cast<uint8_t>(palette.rgb[3 * i + 2] << 2);
    entry[1] = static_cast<uint8_t>(palette.rgb[3 * i + 1] << 2);
    entry[2] = static_cast<uint8_t>(palette.rgb[3 * i] << 2);
  }
}
}  // namespace

bool write_bmp(DosFile* file, const PictureImage& image, const Palette& palette) {
  uint8_t header[BMP_HEADER_BYTES];
  make_header(header, image, palette);
  if (!write_bytes(file, header, sizeof header)) return false;
  const size_t w = static_cast<size_t>(image.width);
  // The header's positive height means bottom-up, so the last row goes first. A failed write stops
  // at once, leaving what was already written in the file.
  for (int y = image.height - 1; y >= 0; --y) {
    if (!write_bytes(file, image.pixels + static_cast<size_t>(y) * w, w)) return false;
  }
  return true;
}
