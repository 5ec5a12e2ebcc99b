// The palette editor's cycling ranges: the Alt-selected rainbow ends also
// set the slot's current range, "C" adds the ends as a new range at a rate
// asked for (an answer of 0 takes that range away again), and the ranges
// show as a strip along the bottom of their cells.
#include <algorithm>
#include <cstdlib>
#include "gfx/primitives.h"
#include "palette/palette_editor.h"
#include "state/cycling.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr char RATE_PROMPT[] = "CYCLE STEPS/SEC (-N BACK):";
constexpr int STRIP_HEIGHT = 3;  // white over black at the bottom of a cell

CycleRange selected_range(int rate, CycleDirection direction) {
  return make_range(edit.rainbow_first, edit.rainbow_last, rate, direction);
}

// Takes away the ranges over exactly the rainbow ends.
void remove_selected_range(CycleRanges& ranges) {
  const CycleRange want = selected_range(0, CycleDirection::forward);
  int kept = 0;
  for (int k = 0; k < ranges.count; ++k) {
    const CycleRange& r = ranges.ranges[k];
    if (r.first == want.first && r.last == want.last) continue;
    ranges.ranges[kept++] = r;
  }
  ranges.count = kept;
  ranges.current = std::clamp(ranges.current, 0, std::max(kept - 1, 0));
}
}  // namespace

void set_current_cycle_range() {
  CycleRanges& ranges = current_ranges();
  if (ranges.count == 0) {
    add_range(ranges, selected_range(DEFAULT_CYCLE_RATE, CycleDirection::forward));
    return;
  }
  CycleRange& r = ranges.ranges[std::clamp(ranges.current, 0, ranges.count - 1)];
  r = make_range(edit.rainbow_first, edit.rainbow_last, r.rate, r.direction, r.active);
}

void add_cycle_range() {
  int steps = 0;
  set_palette(workspace.menu_palette);  // the panel of the prompt in its own colours
  if (!prompt_number(RATE_PROMPT, steps, 8)) return;
  CycleRanges& ranges = current_ranges();
  if (steps == 0) {
    remove_selected_range(ranges);
    return;
  }
  const CycleDirection direction = steps < 0 ? CycleDirection::backward : CycleDirection::forward;
  add_range(ranges, selected_range(cycle_rate_of_steps(std::abs(steps)), direction));
}

void draw_cycle_strip() {
  bool marked[256];
  cycling_entries(current_ranges(), marked);
  for (int i = 0; i < 256; ++i) {
    if (!marked[i]) continue;
    const int x = PALETTE_CELL_WIDTH * (i % PALETTE_COLUMNS);
    const int bottom = PALETTE_CELL_HEIGHT * (i / PALETTE_COLUMNS) + PALETTE_CELL_HEIGHT - 1;
    fill_rect(x, bottom - STRIP_HEIGHT + 1, x + PALETTE_CELL_WIDTH - 1, bottom - 1, edit.white_index);
    draw_line(x, bottom, x + PALETTE_CELL_WIDTH - 1, bottom, edit.black_index, false);
  }
}
