// The table of the picture-colour view: nearest colours by a weighted
// squared distance, the extremes for text.
#include "state/view.h"
#include "machine/pc/records.h"

PIXORRA_RECORD(program, ViewState, view);

namespace {
int component(const Palette& palette, int index, int c) { return palette.rgb[3 * index + c]; }

// A colour as brightness and two colour differences, scaled by 100.
struct Yuv {
  int y, u, v;
};

Yuv yuv(const Palette& p, int k) {
  const int r = component(p, k, 0), g = component(p, k, 1), b = component(p, k, 2);
  const int y = 30 * r + 59 * g + 11 * b;
  return Yuv{y, 100 * b - y, 100 * r - y};
}

// Distance that weighs brightness three times as much as hue, so that the
// panel's shades of grey keep their order (bevels, faces, shadows) in a
// palette without greys.
int64_t distance(const Yuv& a, const Yuv& b) {
  const int64_t dy = a.y - b.y, du = a.u - b.u, dv = a.v - b.v;
  return 3 * dy * dy + du * du + dv * dv;
}

bool usable(const bool* avoid, int i) { return avoid == nullptr || !avoid[i]; }
}  // namespace

int brightness(const Palette& palette, int index) {
  return (30 * component(palette, index, 0) + 59 * component(palette, index, 1) +
          11 * component(palette, index, 2)) / 100;
}

uint8_t darkest_entry(const Palette& palette) {
  int best = 0;
  for (int i = 1; i < 256; ++i) {
    if (brightness(palette, i) < brightness(palette, best)) best = i;
  }
  return static_cast<uint8_t>(best);
}

uint8_t lightest_entry(const Palette& palette) {
  int best = 0;
  for (int i = 1; i < 256; ++i) {
    if (brightness(palette, i) > brightness(palette, best)) best = i;
  }
  return static_cast<uint8_t>(best);
}

int build_view_map(const Palette& artwork, const Palette& shown, const ArtworkRole* roles,
                   const bool* avoid, ViewMap& map) {
  bool any = false;
  for (int i = 0; i < 256; ++i) any = any || usable(avoid, i);
  if (!any) avoid = nullptr;  // nothing left to choose from: every entry again

  int dark = -1, light = -1;
  for (int i = 0; i < 256; ++i) {
    if (!usable(avoid, i)) continue;
    if (dark < 0 || brightness(shown, i) < brightness(shown, dark)) dark = i;
    if (light < 0 || brightness(shown, i) > brightness(shown, light)) light = i;
  }
  map.darkest = static_cast<uint8_t>(dark);
  map.lightest = static_cast<uint8_t>(light);

  Yuv colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = yuv(shown, i);
  for (int a = 0; a < 256; ++a) {
    const ArtworkRole role = roles != nullptr ? roles[a] : ArtworkRole::colour;
    if (role == ArtworkRole::light) {
      map.index[a] = map.lightest;
      continue;
    }
    if (role == ArtworkRole::dark) {
      map.index[a] = map.darkest;
      continue;
    }
    const Yuv want = yuv(artwork, a);
    int best = -1;
    int64_t best_distance = 0;
    for (int s = 0; s < 256; ++s) {
      if (!usable(avoid, s)) continue;
      const int64_t d = distance(want, colours[s]);
      if (best < 0 || d < best_distance) {
        best = s;
        best_distance = d;
        if (d == 0) break;
      }
    }
    map.index[a] = static_cast<uint8_t>(best);
  }
  return brightness(shown, light) - brightness(shown, dark);
}
