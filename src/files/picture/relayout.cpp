// The re-layout between 320 x 200 pictures and 640-wide rows.
#include "files/picture/relayout.h"
#include "state/slot_layout.h"
#include "video/screen.h"

bool needs_relayout(int picture_width, int display_width) {
  return (display_width == 640 && picture_width == 320) || (display_width == 320 && picture_width == 640);
}

namespace {
// Every byte equals the one after it, and the first is 0.
bool all_zero(const uint8_t* bytes, size_t n) { return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, n - 1) == 0; }
}  // namespace

void fold_picture(uint8_t* pixels, uint8_t* area, int display_width) {
  if (!all_zero(pixels, RELAYOUT_BYTES)) fold_rows(pixels, area, display_width);
}

void clear_behind_fold(uint8_t* pixels) {
  uint8_t* behind = pixels + FOLDED_BYTES;
  if (!all_zero(behind, RELAYOUT_BYTES - FOLDED_BYTES)) std::memset(behind, 0, RELAYOUT_BYTES - FOLDED_BYTES);
}

void relayout_picture(uint8_t* pixels, int display_width) {
  // The area is kept from one call to the next.
  static uint8_t* area = new (std::nothrow) uint8_t[RELAYOUT_BYTES];
  if (area == nullptr) return;
  fold_picture(pixels, area, display_width);
  clear_behind_fold(pixels);
}
