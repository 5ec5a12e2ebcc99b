// Bit planes to pixels: a byte of one plane spreads into eight pixel bytes
// of 0 or 1, shifted to the plane's bit and added in, with no branch per bit.
#include "files/formats/planar.h"
#include <array>
#include <cstring>

namespace {
// spread[b]: byte k is bit 7 - k of b (in memory order on a little-endian
// machine, and built so on any).
std::array<uint64_t, 256> make_spread() {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    uint8_t bytes[8];
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<uint8_t>(b >> (7 - k) & 1);
    std::memcpy(&t[static_cast<size_t>(b)], bytes, 8);
  }
  return t;
}
const std::array<uint64_t, 256> spread = make_spread();
}  // namespace

namespace {
// The same for a number of planes known here: the planes' loop is laid out
// in full, with the row pointers at hand.
template <int planes>
void spread_planes(const uint8_t* const* rows, uint8_t* pixels, size_t width) {
  const uint8_t* r[planes];
  for (int p = 0; p < planes; ++p) r[p] = rows[p];
  const size_t whole = width / 8;
  for (size_t i = 0; i < whole; ++i) {
    uint64_t eight = 0;
#pragma GCC unroll 8
    for (int p = 0; p < planes; ++p) eight |= spread[r[p][i]] << p;
    std::memcpy(pixels + 8 * i, &eight, 8);
  }
  if (whole * 8 == width) return;
  uint64_t eight = 0;
  for (int p = 0; p < planes; ++p) eight |= spread[r[p][whole]] << p;
  uint8_t last[8];
  std::memcpy(last, &eight, 8);
  std::memcpy(pixels + 8 * whole, last, width - 8 * whole);
}
}  // namespace

void planes_to_pixels(const uint8_t* const* rows, int planes, uint8_t* pixels, size_t width) {
  switch (planes) {
    case 1:
      return spread_planes<1>(rows, pixels, width);
    case 2:
      return spread_planes<2>(rows, pixels, width);
    case 3:
      return spread_planes<3>(rows, pixels, width);
    case 4:
      return spread_planes<4>(rows, pixels, width);
    case 5:
      return spread_planes<5>(rows, pixels, width);
    case 6:
      return spread_planes<6>(rows, pixels, width);
    case 7:
      return spread_planes<7>(rows, pixels, width);
    default:
      return spread_planes<8>(rows, pixels, width);
  }
}
