// IFF picture reading.  The chunks from offset 12 are walked once, each by
// its identifier through a table of what to note from it, up to the BODY;
// each is checked against the bytes really there.  The BODY is then read
// row by row: per row one plane row of whole 16-bit words for each plane
// (and the mask plane, which is passed over), or for FORM PBM one byte per
// pixel in a row of even length; compressed bodies are one byte-run stream
// whose runs may go on from one row into the next.
#include "files/formats/lbm.h"
#include <algorithm>
#include <cstring>
#include "files/formats/cycle_chunks.h"
#include "files/formats/planar.h"
#include "files/picture/canvas.h"

namespace {
constexpr int MOST_CHUNKS = 100000;
constexpr uint32_t CAMG_EXTRA_HALF_BRITE = 0x80;
constexpr uint32_t CAMG_HOLD_AND_MODIFY = 0x800;

// Where a chunk's data lie in the file.
struct Span {
  long start = 0, size = 0;
  bool found = false;
};

struct IffPicture {
  bool pbm = false;
  Span bmhd, cmap, camg, body;
  int width = 0, height = 0, planes = 0, masking = 0, compression = 0;
  uint32_t camg_flags = 0;
  uint8_t colours[3 * 256] = {};  // the CMAP's 8-bit entries
  int colour_count = 0;
};

uint32_t be32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
         static_cast<uint32_t>(b[2]) << 8 | b[3];
}

void note_bmhd(FileReader& in, IffPicture& p) {
  uint8_t b[20] = {};
  seek_reader(in, p.bmhd.start);
  read_bytes(in, b, static_cast<size_t>(std::min(p.bmhd.size, 20L)));
  p.width = b[0] << 8 | b[1];
  p.height = b[2] << 8 | b[3];
  p.planes = b[8];
  p.masking = b[9];
  p.compression = b[10];
}

void note_cmap(FileReader& in, IffPicture& p) {
  seek_reader(in, p.cmap.start);
  size_t want = static_cast<size_t>(std::min(p.cmap.size / 3, 256L)) * 3;
  p.colour_count = static_cast<int>(read_bytes(in, p.colours, want) / 3);
}

void note_camg(FileReader& in, IffPicture& p) {
  uint8_t b[4] = {};
  seek_reader(in, p.camg.start);
  if (read_bytes(in, b, 4) == 4) p.camg_flags = be32(b);
}

// The chunks the reader takes: where each one's span goes and what is noted
// from it once found.
struct ChunkRow {
  char id[5];
  Span IffPicture::*span;
  void (*note)(FileReader& in, IffPicture& p);
};
const ChunkRow chunk_rows[] = {
    {"BMHD", &IffPicture::bmhd, note_bmhd},
    {"CMAP", &IffPicture::cmap, note_cmap},
    {"CAMG", &IffPicture::camg, note_camg},
    {"BODY", &IffPicture::body, nullptr},
};

// The chunks from offset 12 to the BODY; a chunk running past the end keeps
// what is there.
void walk_chunks(FileReader& in, IffPicture& p) {
  long pos = 12;
  for (int n = 0; n < MOST_CHUNKS && pos + 8 <= in.length; ++n) {
    uint8_t head[8];
    seek_reader(in, pos);
    if (read_bytes(in, head, 8) != 8) return;
    const long length = static_cast<long>(be32(head + 4));
    const long start = pos + 8;
    const Span span{start, std::min(length, in.length - start), true};
    for (const ChunkRow& row : chunk_rows) {
      if (std::memcmp(head, row.id, 4) != 0) continue;
      p.*row.span = span;
      if (row.note != nullptr) row.note(in, p);
    }
    if (std::memcmp(head, "BODY", 4) == 0) return;
    pos = start + length + (length & 1);
  }
}

ReadResult check(const IffPicture& p) {
  if (!p.bmhd.found) return refuse("IFF picture without a BMHD");
  if (!p.body.found) return refuse("IFF picture without a BODY");
  if (p.width == 0 || p.height == 0) return refuse("picture of %d x %d pixels", p.width, p.height);
  if (p.compression > 1) return refuse("IFF compression %d is not supported", p.compression);
  if (p.pbm) return {};
  if (p.planes == 0 || p.planes > 8) return refuse("%d-plane ILBM is not supported", p.planes);
  if ((p.camg_flags & CAMG_HOLD_AND_MODIFY) && p.planes != 6 && p.planes != 8) {
    return refuse("hold-and-modify ILBM of %d planes is not supported", p.planes);
  }
  return {};
}

bool hold_and_modify(const IffPicture& p) { return !p.pbm && (p.camg_flags & CAMG_HOLD_AND_MODIFY) != 0; }

void take_palette(const IffPicture& p, Palette& palette) {
  for (int i = 0; i < 3 * p.colour_count; ++i) palette.rgb[i] = static_cast<uint8_t>(p.colours[i] >> 2);
  if (p.pbm || p.planes != 6 || !(p.camg_flags & CAMG_EXTRA_HALF_BRITE)) return;
  // Extra half-brite: entries 32-63 are 0-31 at half brightness.
  for (int i = 0; i < 3 * 32; ++i) palette.rgb[3 * 32 + i] = static_cast<uint8_t>(p.colours[i] >> 1 >> 2);
}

// The byte-run stream: a control byte n, then n + 1 literal bytes (0-127) or
// one byte repeated 257 - n times (129-255); 128 does nothing.  A run may go
// on into the next row.
struct ByteRuns {
  int remaining = 0;
  bool repeat = false;
  uint8_t value = 0;
};

bool unpack_row(FileReader& in, bool compressed, ByteRuns& s, uint8_t* row, size_t n) {
  if (!compressed) return read_bytes(in, row, n) == n;
  size_t i = 0;
  while (i < n) {
    if (s.remaining == 0) {
      uint8_t c = read_u8(in);
      if (in.past_end) return false;
      if (c == 128) continue;
      s.repeat = c > 128;
      s.remaining = s.repeat ? 257 - c : c + 1;
      if (s.repeat) s.value = read_u8(in);
      if (in.past_end) return false;
    }
    size_t take = std::min(static_cast<size_t>(s.remaining), n - i);
    if (s.repeat) {
      std::memset(row + i, s.value, take);
    } else if (read_bytes(in, row + i, take) != take) {
      return false;
    }
    i += take;
    s.remaining -= static_cast<int>(take);
  }
  return true;
}

// Hold-and-modify: the top two bits of each pixel keep the last colour and
// set its blue, red or green from the low bits, or take a base colour.
void modify_row(const IffPicture& p, const uint8_t* values, size_t n, uint8_t* rgb) {
  const int low = p.planes - 2;
  const int mask = (1 << low) - 1;
  uint8_t colour[3] = {p.colours[0], p.colours[1], p.colours[2]};
  for (size_t x = 0; x < n; ++x) {
    const int v = values[x] & mask;
    const uint8_t wide = static_cast<uint8_t>(low == 4 ? v << 4 | v : v << 2 | v >> 4);
    switch (values[x] >> low) {
      case 0:
        std::memcpy(colour, p.colours + 3 * std::min(v, 255), 3);
        break;
      case 1:
        colour[2] = wide;
        break;
      case 2:
        colour[0] = wide;
        break;
      default:
        colour[1] = wide;
        break;
    }
    std::memcpy(rgb + 3 * x, colour, 3);
  }
}
}  // namespace

ReadResult read_lbm(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t head[12] = {};
  if (read_bytes(in, head, sizeof head) != sizeof head) return refuse("not an IFF picture");
  IffPicture p;
  p.pbm = std::memcmp(head + 8, "PBM ", 4) == 0;
  if (std::memcmp(head, "FORM", 4) != 0 || (!p.pbm && std::memcmp(head + 8, "ILBM", 4) != 0)) {
    return refuse("not an IFF picture");
  }
  read_iff_ranges(in);
  walk_chunks(in, p);
  if (ReadResult r = check(p); r.status == ReadStatus::refused) return r;
  const bool ham = hold_and_modify(p);
  Canvas c;
  if (!make_canvas(c, out, p.width, p.height, ham)) return refuse("not enough memory");
  take_palette(p, palette);
  const size_t width = static_cast<size_t>(p.width);
  const size_t plane_bytes = p.pbm ? (width + 1) / 2 * 2 : (width + 15) / 16 * 2;
  const int stored_planes = p.pbm ? 1 : p.planes + (p.masking == 1 ? 1 : 0);
  const size_t row_bytes = plane_bytes * static_cast<size_t>(stored_planes);
  const size_t used = std::min(width, static_cast<size_t>(columns_wanted(c)));
  uint8_t* row = row_buffer(0, row_bytes);
  uint8_t* pixels = row_buffer(1, used + 8);
  uint8_t* rgb = row_buffer(2, 3 * used);
  if (row == nullptr || pixels == nullptr || rgb == nullptr) return refuse("not enough memory");
  const uint8_t* planes[8];
  for (int k = 0; k < 8; ++k) planes[k] = row + plane_bytes * static_cast<size_t>(std::min(k, stored_planes - 1));
  FileReader body = sub_reader(in, p.body.start, p.body.size);
  ByteRuns runs;
  for (int64_t y = 0; y < p.height; ++y) {
    if (!unpack_row(body, p.compression == 1, runs, row, row_bytes)) {
      if (y == 0) return refuse("the BODY ends at byte %ld, before the first row", p.body.start + p.body.size);
      finish_canvas(c, palette);
      return partial("the BODY ends at byte %ld, in row %lld", p.body.start + p.body.size, static_cast<long long>(y));
    }
    if (!row_wanted(c, y)) continue;
    const size_t n = used;
    if (p.pbm) {
      put_indices(c, y, 0, row, static_cast<int64_t>(n));
      continue;
    }
    planes_to_pixels(planes, p.planes, pixels, n);
    if (ham) {
      modify_row(p, pixels, n, rgb);
      put_colours(c, y, 0, rgb, static_cast<int64_t>(n));
    } else {
      put_indices(c, y, 0, pixels, static_cast<int64_t>(n));
    }
  }
  finish_canvas(c, palette);
  return {};
}
