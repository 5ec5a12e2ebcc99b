// The re-layout between 320 x 200 pictures and 640-wide rows.  A 640-wide
// picture seen in 320 x 200 is its left half, with its right half directly
// behind it as a second 320 x 200 picture; back in a 640-wide mode the two sit
// side by side again.
#include <cstring>
#include <new>
#include "files/picture.h"

void relayout_with(uint8_t* pixels, uint8_t* area) {
  if (screen.work_width == 640) {
    for (int y = 0; y < 200; ++y) {
      std::memcpy(area + y * 640, pixels + y * 320, 320);
      std::memcpy(area + y * 640 + 320, pixels + 64000 + y * 320, 320);
    }
  } else {
    for (int y = 0; y < 200; ++y) {
      std::memcpy(area + y * 320, pixels + y * 640, 320);
      std::memcpy(area + 64000 + y * 320, pixels + y * 640 + 320, 320);
    }
  }
  std::memcpy(pixels, area, RELAYOUT_BYTES);
}

void relayout_picture(uint8_t* pixels) {
  uint8_t* area = new (std::nothrow) uint8_t[RELAYOUT_BYTES]();
  if (area == nullptr) return;
  relayout_with(pixels, area);
  delete[] area;
}
