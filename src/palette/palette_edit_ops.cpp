// The palette editor's two operations on the whole palette: the linear ramp
// between the rainbow ends (Return) and compacting the palette (Tab), which
// renumbers the pixels of every frame of the slot, since they share it.
#include <algorithm>
#include <cstring>
#include "history/history.h"
#include "palette/palette_editor.h"
#include "state/frames.h"
#include "state/workspace.h"

namespace {
constexpr uint8_t FREE_ENTRY[3] = {63, 0, 63};

// The palette being compacted, with which entries some pixel shows, and
// where each original pixel value now points.
struct Compaction {
  uint8_t* rgb;
  bool marked[256];
  uint8_t renumber[256];
};

bool same_colour(const uint8_t* rgb, int a, int b) { return std::memcmp(rgb + 3 * a, rgb + 3 * b, 3) == 0; }

// Entries above k move down one place with their marks; pixels above k follow.
void remove_entry(Compaction& p, int k) {
  std::memmove(p.rgb + 3 * k, p.rgb + 3 * (k + 1), static_cast<size_t>(3 * (255 - k)));
  std::memmove(p.marked + k, p.marked + k + 1, static_cast<size_t>(255 - k));
  std::memcpy(p.rgb + 3 * 255, FREE_ENTRY, 3);
  p.marked[255] = false;
  for (uint8_t& index : p.renumber) {
    if (index > k) --index;
  }
}

// Pixels of k show the lowest earlier entry of the same colour instead.
void merge_entry(Compaction& p, int k, int c) {
  for (uint8_t& index : p.renumber) {
    if (index == k) index = static_cast<uint8_t>(c);
  }
  p.marked[c] = true;
}
}  // namespace

void palette_gradient(int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  if (lo == hi) return;
  uint8_t* rgb = current_picture().palette.rgb;
  const double reciprocal = 1.0 / (hi - lo);
  double value[3], step[3];
  for (int k = 0; k < 3; ++k) {
    value[k] = rgb[3 * lo + k];
    step[k] = (rgb[3 * hi + k] - rgb[3 * lo + k]) * reciprocal;
  }
  for (int i = lo; i <= hi; ++i) {
    for (int k = 0; k < 3; ++k) {
      rgb[3 * i + k] = static_cast<uint8_t>(static_cast<int>(value[k]));
      value[k] += step[k];
    }
  }
}

void compact_palette() {
  const int slot = workspace.current_slot;
  PictureSlot& picture = current_picture();
  const size_t count = static_cast<size_t>(screen.work_width) * screen.work_height;
  const int frames = frame_count(slot);
  if (frames > 1) history_begin_frames(slot);
  Compaction p{picture.palette.rgb, {}, {}};
  for (int f = 0; f < frames; ++f) {
    const uint8_t* pixels = frame_pixels(slot, f);
    for (size_t i = 0; i < count; ++i) p.marked[pixels[i]] = true;
  }
  for (int v = 0; v < 256; ++v) p.renumber[v] = static_cast<uint8_t>(v);
  for (int k = 255; k >= 1; --k) {
    if (p.marked[k]) {
      int c = 0;
      while (c < k && !same_colour(p.rgb, c, k)) ++c;
      if (c == k) continue;
      merge_entry(p, k, c);
    }
    remove_entry(p, k);
  }
  FrameBuffer before = frames > 1 && history_on() ? new_frame_buffer() : nullptr;
  for (int f = 0; f < frames; ++f) {
    uint8_t* pixels = frame_pixels(slot, f);
    const bool noted = before != nullptr && f != current_frame(slot);
    if (noted) std::memcpy(before.get(), pixels, PICTURE_BYTES);
    for (size_t i = 0; i < count; ++i) pixels[i] = p.renumber[pixels[i]];
    if (noted) history_frame_changed(slot, f, before.get());
  }
  if (frames > 1) history_end_frames(slot);
}
