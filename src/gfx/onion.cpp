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

namespace {
// Counts n pixels into four tables in turn, so that equal neighbours do not
// wait on one another's count.
void count_pixels(const uint8_t* pixels, size_t n, uint32_t count[4][256]) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    ++count[0][pixels[i]];
    ++count[1][pixels[i + 1]];
    ++count[2][pixels[i + 2]];
    ++count[3][pixels[i + 3]];
  }
  for (; i < n; ++i) ++count[0][pixels[i]];
}

uint8_t most_counted(const uint32_t count[4][256]) {
  int best = 0;
  uint32_t most = 0;
  for (int v = 0; v < 256; ++v) {
    const uint32_t c = count[0][v] + count[1][v] + count[2][v] + count[3][v];
    if (c > most) {
      most = c;
      best = v;
    }
  }
  return static_cast<uint8_t>(best);
}
}  // namespace

uint8_t frame_background(const uint8_t* pixels, int width, int height) {
  // Every sixteenth row is enough to tell the colour most of a picture shows,
  // at a sixteenth of the cost of counting them all.
  uint32_t count[4][256] = {};
  for (int y = 0; y < height; y += 16)
    count_pixels(pixels + static_cast<size_t>(y) * static_cast<size_t>(width), static_cast<size_t>(width), count);
  return most_counted(count);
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
  const uint8_t background = frame_background(now, screen.work_width, screen.work_height);
  const uint8_t* faint = onion_colours(shown, background);
  auto put = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      if (now[k] == background && before[k] != background && work[k] == background) work[k] = faint[before[k]];
    }
  };
  constexpr size_t BLOCK = 64;
  size_t i = 0;
  for (; i + BLOCK <= n; i += BLOCK) {
    if (std::memcmp(now + i, before + i, BLOCK) != 0) put(i, i + BLOCK);  // most of two frames is the same
  }
  put(i, n);
}
