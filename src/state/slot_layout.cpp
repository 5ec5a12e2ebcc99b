// Folding 640-wide rows into the 320 x 200 layout and back.
#include "state/slot_layout.h"
#include <cstring>

void fold_rows(uint8_t* pixels, uint8_t* area, int display_width) {
  for (size_t y = 0; y < 200; ++y) {
    if (display_width == 640) {
      // Row 1 is joined from bytes 320 and 64320 into 640 and 960.
      std::memcpy(area + y * 640, pixels + y * 320, 320);
      std::memcpy(area + y * 640 + 320, pixels + 64000 + y * 320, 320);
    } else {
      std::memcpy(area + y * 320, pixels + y * 640, 320);
      std::memcpy(area + 64000 + y * 320, pixels + y * 640 + 320, 320);
    }
  }
  // Copied back only after the loop: moving rows within pixels would overwrite ones not yet read.
  std::memcpy(pixels, area, FOLDED_BYTES);
}
