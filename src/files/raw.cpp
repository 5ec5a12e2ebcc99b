// Raw pictures (".PIC" and the save fallback): work_width x work_height pixel
// bytes row by row, then the 768-byte palette, no header.
#include <algorithm>
#include "files/picture.h"

namespace {
size_t screen_bytes() {
  return static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height);
}
}  // namespace

bool read_raw(FileReader& in, uint8_t* pixels, size_t capacity, Palette& palette) {
  read_bytes(in, pixels, std::min(screen_bytes(), capacity));
  read_bytes(in, palette.rgb, sizeof palette.rgb);
  return true;
}

bool write_raw(DosFile* file, const uint8_t* pixels, const Palette& palette) {
  return write_bytes(file, pixels, screen_bytes()) &&
         write_bytes(file, palette.rgb, sizeof palette.rgb);
}
