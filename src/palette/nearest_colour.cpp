// Colour matching by city-block distance.  Black always goes to black_index;
// any other colour avoids black_index as an exact match, and among equal
// non-zero distances the later entry wins.
#include <cstdlib>
#include "palette/palette_commands.h"
#include "state/workspace.h"

uint8_t nearest_colour(uint8_t s, const Palette& source, const Palette& target) {
  const uint8_t* want = source.rgb + 3 * s;
  if (want[0] == 0 && want[1] == 0 && want[2] == 0) return edit.black_index;
  int best = 9999;
  uint8_t result = 0;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* have = target.rgb + 3 * i;
    const int d = std::abs(have[0] - want[0]) + std::abs(have[1] - want[1]) + std::abs(have[2] - want[2]);
    if (d > best) continue;
    if (d == 0 && i == edit.black_index) continue;
    result = static_cast<uint8_t>(i);
    best = d;
    if (d == 0) return result;
  }
  return result;
}
