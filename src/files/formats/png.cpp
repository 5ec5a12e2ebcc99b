// PNG reading and writing through libpng.  libpng reports errors by a long
// jump back to the setjmp in read_png and write_png; everything that must be
// freed lives in a record made before it, so nothing is left behind.  The
// reader asks libpng for 8-bit samples, one byte per index or grey value, and
// undoes the interlacing itself: each pass's reduced rows are spread to their
// columns, so only rows of the picture's width are held, never the picture.
#include "files/formats/png.h"
#include <png.h>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include "files/formats/png_ranges.h"
#include "files/picture/canvas.h"

namespace {
constexpr png_uint_32 MOST_SIDE = static_cast<png_uint_32>(PICTURE_MAX_SIDE);
constexpr png_alloc_size_t MOST_CHUNK_BYTES = 8u << 20;
// The image data are taken in small pieces, so that the rows before a cut
// in the file are decoded before the cut is met.
constexpr size_t IDAT_PIECE_BYTES = 128;
constexpr int64_t MOST_INTERLACED_PIXELS = int64_t{1} << 26;

enum class PngKind { indexed, grey, grey_alpha, rgb, rgba };

struct PngRead {
  FileReader* in;
  png_structp png = nullptr;
  png_infop info = nullptr;
  Canvas canvas;
  uint8_t* row = nullptr;     // one row as libpng gives it
  uint8_t* pixels = nullptr;  // its indices or colours
  PngKind kind = PngKind::rgb;
  int64_t rows_placed = 0;
  char error[120] = "";
  char warning[120] = "";  // the first one, told with an error
  bool too_large = false;
};

void take_bytes(png_structp png, png_bytep data, png_size_t n) {
  PngRead& r = *static_cast<PngRead*>(png_get_io_ptr(png));
  if (read_bytes(*r.in, data, n) != n) png_error(png, "the file ends early");
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  PngRead& r = *static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(r.error, sizeof r.error, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp png, png_const_charp message) {
  PngRead* r = static_cast<PngRead*>(png_get_error_ptr(png));
  if (r != nullptr && r->warning[0] == '\0') std::snprintf(r->warning, sizeof r->warning, "%s", message);
}

void write_warning(png_structp, png_const_charp) {}

// Samples of one reduced row of n pixels to indices or colours, at columns
// first, first + step, ...
void place_row(PngRead& r, int64_t y, int64_t first, int64_t step, int64_t n) {
  Canvas& c = r.canvas;
  const uint8_t* s = r.row;
  uint8_t* p = r.pixels;
  const int64_t used = std::min(n, (columns_wanted(c) - first + step - 1) / step);
  if (used <= 0) return;
  const bool colour = r.kind == PngKind::rgb || r.kind == PngKind::rgba;
  if (step == 1 && (r.kind == PngKind::indexed || r.kind == PngKind::grey)) {
    put_indices(c, y, first, s, used);
    return;
  }
  if (step == 1 && r.kind == PngKind::rgb) {
    put_colours(c, y, first, s, used);
    return;
  }
  for (int64_t i = 0; i < used; ++i) {
    switch (r.kind) {
      case PngKind::indexed:
      case PngKind::grey:
        p[i] = s[i];
        break;
      case PngKind::grey_alpha:
        p[i] = static_cast<uint8_t>((s[2 * i] * s[2 * i + 1] + 127) / 255);
        break;
      case PngKind::rgb:
        std::memcpy(p + 3 * i, s + 3 * i, 3);
        break;
      case PngKind::rgba:
        for (int k = 0; k < 3; ++k) p[3 * i + k] = static_cast<uint8_t>((s[4 * i + k] * s[4 * i + 3] + 127) / 255);
        break;
    }
  }
  if (step == 1) {
    if (colour) {
      put_colours(c, y, first, p, used);
    } else {
      put_indices(c, y, first, p, used);
    }
    return;
  }
  for (int64_t i = 0; i < used; ++i) {
    if (colour) {
      put_colours(c, y, first + i * step, p + 3 * i, 1);
    } else {
      put_indices(c, y, first + i * step, p + i, 1);
    }
  }
}

// Transformations to one byte a sample, and the kind of pixel they give.
PngKind set_up_transforms(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  png_read_update_info(png, info);
  switch (type) {
    case PNG_COLOR_TYPE_PALETTE:
      return PngKind::indexed;
    case PNG_COLOR_TYPE_GRAY:
      return PngKind::grey;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return PngKind::grey_alpha;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return PngKind::rgba;
    default:
      return PngKind::rgb;
  }
}

void take_palette(PngRead& r, Palette& palette) {
  if (r.kind == PngKind::grey || r.kind == PngKind::grey_alpha) {
    for (int i = 0; i < 256; ++i) std::memset(palette.rgb + 3 * i, i >> 2, 3);
    return;
  }
  png_colorp colours = nullptr;
  int n = 0;
  if (r.kind != PngKind::indexed || png_get_PLTE(r.png, r.info, &colours, &n) == 0) return;
  for (int i = 0; i < std::min(n, 256); ++i) {
    palette.rgb[3 * i] = static_cast<uint8_t>(colours[i].red >> 2);
    palette.rgb[3 * i + 1] = static_cast<uint8_t>(colours[i].green >> 2);
    palette.rgb[3 * i + 2] = static_cast<uint8_t>(colours[i].blue >> 2);
  }
}

// Everything between the signature and the last row wanted; ends by a long
// jump on an error.
void decode(PngRead& r, const PictureBuffer& out, Palette& palette) {
  keep_png_ranges(r.png);
  png_read_info(r.png, r.info);
  take_png_ranges(r.png, r.info);
  const int64_t width = png_get_image_width(r.png, r.info);
  const int64_t height = png_get_image_height(r.png, r.info);
  const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
  // An interlaced picture must be decoded in full to give its first rows;
  // past this many pixels that would take too long.
  if (interlaced && width * height > MOST_INTERLACED_PIXELS) {
    std::snprintf(r.error, sizeof r.error, "interlaced PNG of %lld x %lld pixels is too large",
                  static_cast<long long>(width), static_cast<long long>(height));
    r.too_large = true;
    png_longjmp(r.png, 2);
  }
  r.kind = set_up_transforms(r.png, r.info);
  const bool colour = r.kind == PngKind::rgb || r.kind == PngKind::rgba;
  if (!make_canvas(r.canvas, out, width, height, colour)) png_error(r.png, "not enough memory");
  take_palette(r, palette);
  r.row = row_buffer(0, png_get_rowbytes(r.png, r.info));
  r.pixels = row_buffer(1, static_cast<size_t>(width) * 3);
  if (r.row == nullptr || r.pixels == nullptr) png_error(r.png, "not enough memory");
  if (!interlaced) {
    for (int64_t y = 0; y < height && row_wanted(r.canvas, y); ++y) {
      png_read_row(r.png, r.row, nullptr);
      place_row(r, y, 0, 1, width);
      ++r.rows_placed;
    }
    return;
  }
  // Adam7 without libpng's interlace handling: each non-empty pass is a
  // reduced picture of its own, read row by row.
  for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
    const int64_t columns = PNG_PASS_COLS(width, pass);
    const int64_t rows = PNG_PASS_ROWS(height, pass);
    if (columns == 0 || rows == 0) continue;
    for (int64_t i = 0; i < rows; ++i) {
      png_read_row(r.png, r.row, nullptr);
      const int64_t y = PNG_ROW_FROM_PASS_ROW(i, pass);
      place_row(r, y, PNG_PASS_START_COL(pass), int64_t{1} << PNG_PASS_COL_SHIFT(pass), columns);
    }
    ++r.rows_placed;
  }
}

// The part of read_png under the long jump, in a frame of its own.
bool run_decode(PngRead& r, const PictureBuffer& out, Palette& palette) {
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  decode(r, out, palette);
  return true;
}
}  // namespace

ReadResult read_png(FileReader& in, const PictureBuffer& out, Palette& palette) {
  uint8_t signature[8] = {};
  if (read_bytes(in, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) return refuse("not a PNG picture");
  PngRead r;
  r.in = &in;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
  if (r.png == nullptr) return refuse("not enough memory");
  r.info = png_create_info_struct(r.png);
  ReadResult result;
  if (r.info == nullptr) {
    result = refuse("not enough memory");
  } else {
    png_set_read_fn(r.png, &r, take_bytes);
    png_set_sig_bytes(r.png, 8);
    png_set_user_limits(r.png, MOST_SIDE, MOST_SIDE);
    png_set_chunk_malloc_max(r.png, MOST_CHUNK_BYTES);
    png_set_compression_buffer_size(r.png, IDAT_PIECE_BYTES);
    if (!run_decode(r, out, palette)) {
      if (in.past_end) {
        result = truncated(in);
      } else if (r.too_large) {
        result = refuse("%s", r.error);
      } else if (r.warning[0] != '\0') {
        result = partial("damaged PNG: %s (%s)", r.error, r.warning);
      } else {
        result = partial("damaged PNG: %s", r.error);
      }
      if (r.rows_placed == 0) result.status = ReadStatus::refused;
    }
  }
  if (result.status != ReadStatus::refused) finish_canvas(r.canvas, palette);
  png_destroy_read_struct(&r.png, r.info != nullptr ? &r.info : nullptr, nullptr);
  return result;
}

namespace {
struct PngWrite {
  DosFile* file;
  bool failed = false;
};

void give_bytes(png_structp png, png_bytep data, png_size_t n) {
  PngWrite& w = *static_cast<PngWrite*>(png_get_io_ptr(png));
  if (!write_bytes(w.file, data, n)) w.failed = true;
}

void flush_nothing(png_structp) {}

[[noreturn]] void on_write_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool run_encode(png_structp png, png_infop info, const PictureImage& image, const Palette& palette) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = palette.rgb + 3 * i;
    colours[i] = {static_cast<png_byte>(c[0] << 2 | c[0] >> 4), static_cast<png_byte>(c[1] << 2 | c[1] >> 4),
                  static_cast<png_byte>(c[2] << 2 | c[2] >> 4)};
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  put_png_ranges(png, info);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width));
  }
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

bool write_png(DosFile* file, const PictureImage& image, const Palette& palette) {
  PngWrite w{file};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_write_error, write_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &w, give_bytes, flush_nothing);
    written = run_encode(png, info, image, palette);
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return written && !w.failed;
}
