// What a picture reader must leave in its destination, worked out here on its
// own: a w x h picture (indices row by row) on the display's rows at the
// top-left, clipped at the right and at the bottom of the buffer's 480 rows,
// the rest of the display cleared; or, for the formats that re-lay, a
// 320 x 200 picture in a 640-wide display laid out as 320-wide rows and
// re-laid (the right half keeps the destination's bytes 64 000-127 999).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace placement {
using Bytes = std::vector<uint8_t>;

// The re-layout of a 320-wide layout into 640-wide rows, or back.
inline void relay(Bytes& b, int display_w) {
  Bytes area(640 * 240, 0);
  for (size_t y = 0; y < 200; ++y) {
    if (display_w == 640) {
      std::memcpy(&area[y * 640], &b[y * 320], 320);
      std::memcpy(&area[y * 640 + 320], &b[64000 + y * 320], 320);
    } else {
      std::memcpy(&area[y * 320], &b[y * 640], 320);
      std::memcpy(&area[64000 + y * 320], &b[y * 640 + 320], 320);
    }
  }
  std::copy(area.begin(), area.end(), b.begin());
}

// before: the destination (capacity bytes, at least 153 600 when it is to be
// re-laid); the result has the same size.
inline Bytes placed(const Bytes& before, const Bytes& picture, int w, int h, int display_w, int display_h,
                    bool relaid_formats) {
  Bytes out = before;
  const size_t capacity = before.size();
  if (relaid_formats && capacity >= 153600 && display_w == 640 && w == 320 && h == 200) {
    Bytes wide = before;
    if (wide.size() < 153600) wide.resize(153600, 0);
    std::copy(picture.begin(), picture.begin() + 64000, wide.begin());
    relay(wide, 640);
    std::copy_n(wide.begin(), capacity, out.begin());
    return out;
  }
  if (relaid_formats && display_w == 320 && w == 640) {
    Bytes wide(std::max<size_t>(capacity, 153600), 0);
    std::copy(before.begin(), before.end(), wide.begin());
    std::fill_n(wide.begin(), 128000, 0);
    for (int y = 0; y < std::min(h, 200); ++y) std::copy_n(&picture[static_cast<size_t>(y) * 640], 640, &wide[static_cast<size_t>(y) * 640]);
    relay(wide, 320);
    std::copy_n(wide.begin(), capacity, out.begin());
    return out;
  }
  std::fill_n(out.begin(), std::min(capacity, static_cast<size_t>(display_w) * display_h), 0);
  const int rows = static_cast<int>(std::min<size_t>(capacity / display_w, 480));
  for (int y = 0; y < std::min(h, rows); ++y) {
    std::copy_n(&picture[static_cast<size_t>(y) * w], std::min(w, display_w), &out[static_cast<size_t>(y) * display_w]);
  }
  return out;
}
}  // namespace placement
