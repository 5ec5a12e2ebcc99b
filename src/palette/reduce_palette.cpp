// REDUCE PAL: cuts the current palette down to a number of used colours:
// exact duplicates go first, then near colours, then the least used, and the
// survivors are moved together at the bottom.  The pixels are not changed.
#include <cstring>
#include "history/history.h"
#include "palette/palette_commands.h"
#include "ui/panel.h"

namespace {
constexpr uint8_t FREE_ENTRY[3] = {63, 0, 63};

bool same(const uint8_t* rgb, int j, int k) { return std::memcmp(rgb + 3 * j, rgb + 3 * k, 3) == 0; }

bool near(const uint8_t* rgb, int j, int k) {
  for (int c = 0; c < 3; ++c) {
    const int d = rgb[3 * j + c] - rgb[3 * k + c];
    if (d > 1 || d < -1) return false;
  }
  return true;
}

// Drops later copies of a used colour; an unused copy does not count.
int drop_duplicates(const uint8_t* rgb, uint32_t count[256], int kept) {
  for (int j = 0; j < 255; ++j) {
    for (int k = j + 1; k < 256; ++k) {
      if (count[k] != 0 && count[j] != 0 && same(rgb, j, k)) {
        count[k] = 0;
        --kept;
      }
    }
  }
  return kept;
}

// Drops later entries near any earlier one, used or not, until n remain.
int drop_near_colours(const uint8_t* rgb, uint32_t count[256], int kept, int n) {
  for (int j = 0; j < 255; ++j) {
    for (int k = j + 1; k < 256; ++k) {
      if (count[k] == 0 || !near(rgb, j, k)) continue;
      count[k] = 0;
      if (--kept == n) return kept;
    }
  }
  return kept;
}

// Drops the least used entry, the lowest index among equal counts.
void drop_least_used(uint32_t count[256]) {
  int j = 0;
  while (j < 256 && count[j] == 0) ++j;
  if (j == 256) return;
  for (int k = 0; k < 256; ++k) {
    if (count[k] != 0 && count[k] < count[j]) j = k;
  }
  count[j] = 0;
}
}  // namespace

void reduce_palette_to(uint16_t n) {
  PictureSlot& slot = current_picture();
  uint8_t* rgb = slot.palette.rgb;
  uint32_t count[256] = {};
  const size_t pixels = static_cast<size_t>(screen.work_width) * screen.work_height;
  for (size_t i = 0; i < pixels; ++i) ++count[slot.pixels[i]];
  int kept = 0;
  for (uint32_t c : count) kept += c != 0;
  kept = drop_duplicates(rgb, count, kept);
  if (kept > n) kept = drop_near_colours(rgb, count, kept, n);
  for (; kept > n; --kept) drop_least_used(count);
  int next = 0;
  for (int i = 0; i < 256; ++i) {
    if (count[i] != 0) std::memmove(rgb + 3 * next++, rgb + 3 * i, 3);
  }
  for (; next < 256; ++next) std::memcpy(rgb + 3 * next, FREE_ENTRY, 3);
}

void reduce_palette() {
  // No answer keeps the palette; a typed 0 drops every colour.
  int n = 0;
  if (!prompt_number("REDUCE TO # COLS:", n, COUNT_ANSWER_BYTES)) return;
  reduce_palette_to(static_cast<uint16_t>(n));
  history_step();
}
