// GIF reading through giflib, which takes the bytes from the FileReader.
// Only the first image is decoded, one row at a time into a row of its own
// width; extensions before it are passed over.  Transparency is ignored: the
// indices are kept as they are.
#include "files/formats/gif.h"
#include <gif_lib.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include "files/formats/gif_io.h"
#include "files/picture/canvas.h"

namespace {
// An interlaced image must be decoded in full to give its first rows; past
// this many pixels that would take too long.
constexpr int64_t MOST_INTERLACED_PIXELS = int64_t{1} << 26;

// Why giflib stopped: the end of the file, or damaged data in its words.
ReadResult gif_failure(const FileReader& in, int error, bool in_header) {
  if (in.past_end) return ended(in, in_header);
  const char* text = error == D_GIF_ERR_READ_FAILED ? "bad LZW code size" : GifErrorString(error);
  ReadResult r = partial("damaged GIF: %s", text != nullptr ? text : "unknown error");
  if (in_header) r.status = ReadStatus::refused;
  return r;
}

void take_colours(const ColorMapObject* map, Palette& palette) {
  if (map == nullptr) {
    for (int i = 0; i < 256; ++i) std::memset(palette.rgb + 3 * i, i >> 2, 3);
    return;
  }
  const int n = map->ColorCount < 256 ? map->ColorCount : 256;
  for (int i = 0; i < n; ++i) {
    palette.rgb[3 * i] = static_cast<uint8_t>(map->Colors[i].Red >> 2);
    palette.rgb[3 * i + 1] = static_cast<uint8_t>(map->Colors[i].Green >> 2);
    palette.rgb[3 * i + 2] = static_cast<uint8_t>(map->Colors[i].Blue >> 2);
  }
}

// The image's rows in the order stored: four passes when interlaced.  The
// rows below the destination are not decoded when the image is not
// interlaced and the picture is not kept whole (nothing after them is
// used).
ReadResult read_image(GifFileType* gif, FileReader& in, Canvas& c) {
  const GifImageDesc& d = gif->Image;
  if (d.Interlace && int64_t{d.Width} * d.Height > MOST_INTERLACED_PIXELS) {
    return refuse("interlaced GIF image of %d x %d pixels is too large", d.Width, d.Height);
  }
  GifPixelType* row = row_buffer(0, static_cast<size_t>(d.Width));
  if (row == nullptr) return refuse("not enough memory");
  const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  int rows_read = 0;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = d.Interlace ? starts[pass] : 0, step = d.Interlace ? steps[pass] : 1;
    for (int y = start; y < d.Height; y += step) {
      if (!d.Interlace && !row_wanted(c, int64_t{d.Top} + y)) return {};
      if (DGifGetLine(gif, row, d.Width) != GIF_OK) return gif_failure(in, gif->Error, rows_read == 0);
      put_indices(c, int64_t{d.Top} + y, d.Left, row, d.Width);
      ++rows_read;
    }
  }
  return {};
}
}  // namespace

ReadResult read_gif(FileReader& in, const PictureBuffer& out, Palette& palette) {
  int error = 0;
  OpenGif gif(DGifOpen(&in, gif_take_bytes, &error));
  if (gif == nullptr) {
    if (error == D_GIF_ERR_NOT_GIF_FILE) return refuse("not a GIF picture");
    return gif_failure(in, error, true);
  }
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return gif_failure(in, gif->Error, true);
    if (type == TERMINATE_RECORD_TYPE) return refuse("GIF without an image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return gif_failure(in, gif->Error, true);
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return gif_failure(in, gif->Error, true);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return gif_failure(in, gif->Error, true);
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0) return refuse("GIF image of %d x %d pixels", d.Width, d.Height);
    // A screen too small for the image (or of no size) grows to hold it.
    const int64_t width = std::max<int64_t>(gif->SWidth, int64_t{d.Left} + d.Width);
    const int64_t height = std::max<int64_t>(gif->SHeight, int64_t{d.Top} + d.Height);
    Canvas c;
    if (!make_canvas(c, out, width, height, false)) return refuse("not enough memory");
    take_colours(d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap, palette);
    ReadResult r = read_image(gif.get(), in, c);
    if (r.status != ReadStatus::refused) finish_canvas(c, palette);
    return r;
  }
}
