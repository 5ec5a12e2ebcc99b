// The ranges' records and the rotation: the step count of a range follows
// from the ticks gone since cycling began, so the colours shown at any
// moment do not depend on how often they were looked at.
#include "state/cycling.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include "machine/pc/records.h"

PIXORRA_RECORD(program, Cycling, cycling);

namespace {
// Steps are counted in halves so that rounding stays in integers: a range
// of rate r has made round(t * r * 60 / 16384) steps after t seconds.
int64_t half_step_unit(int tick_rate) { return int64_t{2} * CYCLE_RATE_UNIT * tick_rate; }
}  // namespace

// Sorts and clamps before narrowing, so first never exceeds last: ends 300 and 10 give 10 to 255,
// where a bare cast would turn 300 into 44.
CycleRange make_range(int a, int b, int rate, CycleDirection direction, bool active) {
  CycleRange r;
  r.first = static_cast<uint8_t>(std::clamp(std::min(a, b), 0, 255));
  r.last = static_cast<uint8_t>(std::clamp(std::max(a, b), 0, 255));
  r.rate = static_cast<uint16_t>(std::clamp(rate, 0, MAX_CYCLE_RATE));
  r.direction = direction;
  r.active = active;
  return r;
}

CycleRanges default_ranges() {
  CycleRanges r;
  r.count = 1;
  r.ranges[0] = make_range(edit.rainbow_first, edit.rainbow_last, DEFAULT_CYCLE_RATE, CycleDirection::forward);
  return r;
}

bool add_range(CycleRanges& ranges, const CycleRange& range) {
  // A full table is left as it was, its current range included.
  if (ranges.count >= MAX_CYCLE_RANGES) return false;
  ranges.current = ranges.count;
  ranges.ranges[ranges.count++] = range;
  return true;
}

void reset_cycle_ranges() {
  for (CycleRanges& r : cycling.slots) r = default_ranges();
}


int cycle_rate_of_steps(double steps_per_second) {
  const double rate = std::round(steps_per_second * CYCLE_RATE_UNIT / CYCLE_RATE_STEPS);
  // Clamped while still a double, because converting a value outside int's range is undefined.
  return static_cast<int>(std::clamp(rate, 0.0, static_cast<double>(MAX_CYCLE_RATE)));
}

int64_t cycle_steps(int rate, int64_t ticks, int tick_rate) {
  if (rate <= 0 || ticks <= 0 || tick_rate <= 0) return 0;
  const int64_t unit = half_step_unit(tick_rate);
  // Half a unit added rounds to the nearest step, halves up: rate 8192 at 60 ticks a second makes
  // half a step per tick, so tick 1 already gives step 1.
  return (ticks * rate * 2 * CYCLE_RATE_STEPS + unit / 2) / unit;
}

// INT64_MAX means the range never steps. Rate 8192 at 60 ticks a second, asked at tick 1, gives 3,
// where the count goes from 1 to 2.
int64_t next_cycle_tick(int rate, int64_t ticks, int tick_rate) {
  if (rate <= 0 || tick_rate <= 0) return INT64_MAX;
  const int64_t unit = half_step_unit(tick_rate);
  const int64_t per_tick = int64_t{rate} * 2 * CYCLE_RATE_STEPS;
  const int64_t steps = cycle_steps(rate, ticks, tick_rate);
  // The least t with t * per_tick + unit / 2 >= (steps + 1) * unit.
  const int64_t need = (steps + 1) * unit - unit / 2;
  return std::max(ticks + 1, (need + per_tick - 1) / per_tick);
}

int cycled_offset(const CycleRange& range, int64_t steps, int i) {
  const int n = range.last - range.first + 1;
  // Also keeps the ping-pong period below from being 0, which would divide by zero.
  if (n <= 1) return i;
  int64_t shift = 0;
  switch (range.direction) {
    case CycleDirection::forward:
      shift = steps % n;
      break;
    case CycleDirection::backward:
      // Gives n itself on whole turns, which the final modulo brings back to 0.
      shift = n - steps % n;
      break;
    case CycleDirection::ping_pong: {
      // Four entries have a period of 6, with shifts 0, 1, 2, 3, 2, 1.
      const int64_t phase = steps % (2 * (n - 1));
      shift = phase < n ? phase : 2 * (n - 1) - phase;
      break;
    }
  }
  return static_cast<int>((i + shift) % n);
}

void cycle_palette(const Palette& stored, const CycleRanges& ranges, int64_t ticks, int tick_rate,
                   Palette& shown) {
  shown = stored;
  const int count = std::clamp(ranges.count, 0, MAX_CYCLE_RANGES);
  for (int k = 0; k < count; ++k) {
    const CycleRange& r = ranges.ranges[k];
    if (!r.active || r.rate == 0 || r.first >= r.last) continue;
    const int64_t steps = cycle_steps(r.rate, ticks, tick_rate);
    const int n = r.last - r.first + 1;
    for (int i = 0; i < n; ++i) {
      // Reads from stored, so a colour already moved is not picked up again; shown must therefore
      // be a different object. Where ranges overlap, the later one wins.
      std::memcpy(shown.rgb + 3 * (r.first + cycled_offset(r, steps, i)), stored.rgb + 3 * (r.first + i), 3);
    }
  }
}

void cycling_entries(const CycleRanges& ranges, bool entries[256]) {
  std::fill(entries, entries + 256, false);
  const int count = std::clamp(ranges.count, 0, MAX_CYCLE_RANGES);
  for (int k = 0; k < count; ++k) {
    const CycleRange& r = ranges.ranges[k];
    // A one-entry range is still marked, though cycle_palette skips it.
    if (!r.active || r.rate == 0) continue;
    std::fill(entries + r.first, entries + r.last + 1, true);
  }
}
