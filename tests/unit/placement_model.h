// What a picture load must leave in its destination, worked out here on its
// own from the rule the user guide states:
// - the destination is cleared first: nothing of what it held stays;
// - a 640-wide picture in 320 x 200 is decoded as its rows come, one after
//   another from the start of the buffer (as far as the buffer goes), and
//   then re-laid into 320 x 200 as the display switch re-lays a slot: the
//   left halves of rows 0-199 first, their right halves after them, bytes
//   128 000-153 599 zero, the rest as decoded;
// - a 320 x 200 picture in a 640-wide display fills the left half of rows
//   0-199 (its re-layout into 640-wide rows);
// - any other picture keeps its shape: at the top-left of the slot's
//   640 x 480 rows, clipped at the right and the bottom, and in 320 x 200
//   re-laid from those rows as above.
// The destination holds capacity bytes: a slot's 307 200, or the display's
// size for the work buffer (which then takes only what lies in view).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace placement {
using Bytes = std::vector<uint8_t>;

// The re-layout of 640-wide rows into the 320 x 200 layout, or back.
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

// picture: w x h indices row by row.  The result has capacity bytes.
inline Bytes placed(size_t capacity, const Bytes& picture, int w, int h, int display_w) {
  // Rows of 640 in every display (a 640-wide picture's rows one after
  // another), as many as the slot's 480.
  Bytes slot(640 * 480, 0);
  for (int y = 0; y < std::min(h, 480); ++y) {
    std::copy_n(&picture[static_cast<size_t>(y) * w], std::min(w, 640), &slot[static_cast<size_t>(y) * 640]);
  }
  if (display_w == 320) relay(slot, 320);
  slot.resize(capacity);
  return slot;
}
}  // namespace placement
