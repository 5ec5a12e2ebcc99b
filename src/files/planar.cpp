// Bit planes to pixels: a byte of one plane spreads into eight pixel bytes
// of 0 or 1, shifted to the plane's bit and added in, with no branch per bit.
#include "files/planar.h"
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

void planes_to_pixels(const uint8_t* const* rows, int planes, uint8_t* pixels, size_t width) {
  const size_t whole = width / 8;
  for (size_t i = 0; i < whole; ++i) {
    uint64_t eight = 0;
    for (int p = 0; p < planes; ++p) eight |= spread[rows[p][i]] << p;
    std::memcpy(pixels + 8 * i, &eight, 8);
  }
  if (whole * 8 == width) return;
  uint64_t eight = 0;
  for (int p = 0; p < planes; ++p) eight |= spread[rows[p][whole]] << p;
  uint8_t last[8];
  std::memcpy(last, &eight, 8);
  std::memcpy(pixels + 8 * whole, last, width - 8 * whole);
}
