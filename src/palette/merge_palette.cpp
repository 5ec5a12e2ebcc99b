// MERGE PAL WITH PIC: the current picture gets a palette of the most used
// colours of itself and another picture.  Only the palette changes; when the
// two together show more than 256 colours, near colours are merged first.
#include <cstring>
#include "history/history.h"
#include "palette/palette_commands.h"
#include "ui/panel.h"

namespace {
constexpr int LIST_SIZE = 512;

struct ListedColour {
  uint8_t rgb[3];
  uint32_t count;
};

// The colours of both pictures in order of first appearance, with counts.
struct ColourList {
  ListedColour at[LIST_SIZE];
  int length;
};

void count_pixels(const PictureSlot& slot, uint32_t histogram[256]) {
  const size_t count = static_cast<size_t>(screen.work_width) * screen.work_height;
  for (size_t i = 0; i < count; ++i) ++histogram[slot.pixels[i]];
}

bool listed_in_use(const ColourList& list, const uint8_t* rgb) {
  for (int p = 0; p < list.length; ++p) {
    if (list.at[p].count != 0 && std::memcmp(list.at[p].rgb, rgb, 3) == 0) return true;
  }
  return false;
}

// A used colour already listed keeps the count of its first appearance.
void add_palette(ColourList& list, const Palette& palette, const uint32_t histogram[256]) {
  for (int j = 0; j < 256; ++j) {
    const uint8_t* rgb = palette.rgb + 3 * j;
    if (histogram[j] != 0 && listed_in_use(list, rgb)) continue;
    ListedColour& entry = list.at[list.length++];
    std::memcpy(entry.rgb, rgb, 3);
    entry.count = histogram[j];
  }
}

bool near(const ListedColour& a, const ListedColour& b) {
  for (int k = 0; k < 3; ++k) {
    if (a.rgb[k] - b.rgb[k] > 1 || b.rgb[k] - a.rgb[k] > 1) return false;
  }
  return true;
}

// Near colours give up the smaller count until 256 remain counted.  Every
// merge counts, also one against a position already at zero.
void merge_near_colours(ColourList& list, int kept) {
  for (int i = 0; i < list.length - 1; ++i) {
    for (int c = i + 1; c < list.length; ++c) {
      if (list.at[c].count == 0 || !near(list.at[i], list.at[c])) continue;
      if (list.at[c].count <= list.at[i].count) {
        list.at[c].count = 0;
      } else {
        list.at[i].count = 0;
      }
      if (--kept == 256) return;
    }
  }
}

// The position with the largest count, the lowest among equals.
int most_used(const ColourList& list) {
  int best = 0;
  for (int p = 1; p < list.length; ++p) {
    if (list.at[p].count > list.at[best].count) best = p;
  }
  return best;
}
}  // namespace

void merge_palette_with(int other) {
  PictureSlot& a = current_picture();
  const PictureSlot& b = workspace.slots[other];
  uint32_t histogram_a[256] = {}, histogram_b[256] = {};
  count_pixels(a, histogram_a);
  count_pixels(b, histogram_b);
  ColourList list;
  list.length = 0;
  add_palette(list, a.palette, histogram_a);
  add_palette(list, b.palette, histogram_b);
  int kept = 0;
  for (int p = 0; p < list.length; ++p) kept += list.at[p].count != 0;
  if (kept > 256) merge_near_colours(list, kept);
  for (int i = 0; i < 256; ++i) {
    ListedColour& chosen = list.at[most_used(list)];
    chosen.count = 0;
    std::memcpy(a.palette.rgb + 3 * i, chosen.rgb, 3);
  }
}

void merge_palette() {
  char prompt[] = "MERGE PAL WITH  :";
  prompt[15] = static_cast<char>('1' + workspace.current_slot);
  int n = 0;
  if (!prompt_number(prompt, n, COUNT_ANSWER_BYTES)) return;
  if (n < 1 || n > SLOT_COUNT) return;
  merge_palette_with(n - 1);
  history_step();
}
