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
#include "ui/font.h"
#include "ui/label.h"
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

// The rate, asked on the editor's own screen in its colours.
bool ask_rate(int& steps) {
  draw_palette_screen();
  const uint8_t light = edit.white_index, dark = darkest_entry(current_picture().palette);
  const int y = palette_prompt_y();
  fill_rect(0, y, screen.work_width - 1, y + ui_font.cell_height - 1, dark);
  draw_label(0, y, RATE_PROMPT, light, dark);
  return prompt_answer(text_width(RATE_PROMPT), y, screen.work_width - 1, steps, 8, label_colours(light, dark));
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
  if (!ask_rate(steps)) return;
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
