// The onion skin over the work buffer.  The table of faint colours depends
// only on the palette shown and the background, so it is built again only
// when one of them changes (about 0.13 ms when it is).
#include "gfx/onion.h"
#include <cstring>
#include "machine/pc/records.h"
#include "state/frames.h"
#include "state/view.h"

namespace {
struct OnionTable {
  bool valid = false;
  Palette shown = {};
  uint8_t background = 0;
  ViewMap map = {};
};
PIXORRA_KEPT(OnionTable, onion_table);  // a cache keyed by all it was built from
}  // namespace

uint8_t most_common_index(const uint8_t* pixels, size_t n) {
  uint32_t count[256] = {};
  for (size_t i = 0; i < n; ++i) ++count[pixels[i]];
  int best = 0;
  for (int i = 1; i < 256; ++i) {
    if (count[i] > count[best]) best = i;
  }
  return static_cast<uint8_t>(best);
}

const uint8_t* onion_colours(const Palette& shown, uint8_t background) {
  OnionTable& t = onion_table;
  if (t.valid && t.background == background && std::memcmp(t.shown.rgb, shown.rgb, sizeof shown.rgb) == 0) {
    return t.map.index;
  }
  Palette faint;
  for (int i = 0; i < 768; ++i) {
    faint.rgb[i] = static_cast<uint8_t>((shown.rgb[i] + shown.rgb[3 * background + i % 3] + 1) / 2);
  }
  bool avoid[256] = {};
  avoid[background] = true;
  build_view_map(faint, shown, nullptr, avoid, t.map);
  t.valid = true;
  t.shown = shown;
  t.background = background;
  return t.map.index;
}

void draw_onion_skin(const Palette& shown) {
  if (!frame_state.onion_skin) return;
  const int slot = workspace.current_slot;
  const uint8_t* before = frame_before(slot);
  if (before == nullptr) return;
  const uint8_t* now = workspace.slots[slot].pixels;
  uint8_t* work = screen.work_buffer;
  const size_t n = static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height);
  const uint8_t background = most_common_index(now, n);
  const uint8_t* faint = onion_colours(shown, background);
  for (size_t i = 0; i < n; ++i) {
    if (now[i] == background && before[i] != background && work[i] == background) work[i] = faint[before[i]];
  }
}
