// Raw pictures (".PIC" and the save fallback): width x height pixel bytes
// row by row, then the 768-byte palette, no header.
#include <algorithm>
#include "files/picture/picture.h"

ReadResult read_raw(FileReader& in, const PictureBuffer& out, Palette& palette) {
  const size_t bytes = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  read_bytes(in, out.pixels, std::min(bytes, out.capacity));
  read_bytes(in, palette.rgb, sizeof palette.rgb);
  if (in.past_end) return truncated(in);
  return {};
}

bool write_raw(DosFile* file, const PictureImage& image, const Palette& palette) {
  const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  return write_bytes(file, image.pixels, bytes) && write_bytes(file, palette.rgb, sizeof palette.rgb);
}
