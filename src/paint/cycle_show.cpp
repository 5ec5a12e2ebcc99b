// The time of cycling is the program's own tick count (91 a second), which
// the script front end moves in virtual time; the step count of each range
// follows from it alone.
#include "paint/cycle_show.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include "input/input.h"
#include "machine/pc/interrupts.h"
#include "machine/pc/records.h"
#include "video/display.h"

namespace {
// What the last upload handed over and what the display held after it.
struct CycleShown {
  bool valid = false;
  Palette shown = {};
  Palette dac = {};
};
PIXORRA_RECORD(program, CycleShown, cycle_shown);

bool same(const Palette& a, const Palette& b) { return std::memcmp(a.rgb, b.rgb, sizeof a.rgb) == 0; }

// The alarm at the earliest next step of the current slot's active ranges.
void arm_alarm() {
  const CycleRanges& ranges = current_ranges();
  const int64_t now = cycle_ticks();
  int64_t next = INT64_MAX;
  for (int k = 0; k < ranges.count && k < MAX_CYCLE_RANGES; ++k) {
    const CycleRange& r = ranges.ranges[k];
    if (r.active && r.first < r.last) next = std::min(next, next_cycle_tick(r.rate, now, TIMER_RATE));
  }
  set_timer_alarm(next == INT64_MAX ? 0 : static_cast<uint32_t>(std::min<int64_t>(next - now, UINT32_MAX)));
}
}  // namespace

void set_cycling(bool on, const Palette* stored) {
  cycling.on = on;
  cycling.start_tick = input.tick_count;
  cycle_shown.valid = false;
  if (!on) {
    set_timer_alarm(0);
    if (stored != nullptr) set_palette(*stored);
  }
}

int64_t cycle_ticks() { return static_cast<uint32_t>(input.tick_count - cycling.start_tick); }

void cycled_now(const Palette& stored, Palette& shown) {
  cycle_palette(stored, current_ranges(), cycle_ticks(), TIMER_RATE, shown);
}

bool cycle_show(const Palette& shown, void (*upload)(const Palette&)) {
  Palette dac;
  read_palette(dac);
  bool uploaded = false;
  if (!cycle_shown.valid || !same(shown, cycle_shown.shown) || !same(dac, cycle_shown.dac)) {
    upload(shown);
    cycle_shown.valid = true;
    cycle_shown.shown = shown;
    read_palette(cycle_shown.dac);
    uploaded = true;
  }
  arm_alarm();
  return uploaded;
}

void cycle_frame() {
  if (!cycling.on) return;
  Palette shown;
  cycled_now(current_picture().palette, shown);
  cycle_show(shown, set_palette);
}

