// Colour cycling: each slot's ranges of palette entries whose colours move
// round while cycling is on, and the rotation of a palette by the time gone.
// Only the colours shown move; a slot's stored palette never does.
#pragma once
#include <cstdint>
#include "state/workspace.h"
#include "video/screen.h"

constexpr int MAX_CYCLE_RANGES = 16;
// Rates in the unit of IFF CRNG chunks: 16384 is 60 steps a second.
constexpr int CYCLE_RATE_UNIT = 16384;
constexpr int CYCLE_RATE_STEPS = 60;
constexpr int MAX_CYCLE_RATE = 65535;
// The default range's rate, 8 steps a second (2184.5, rounded).
constexpr uint16_t DEFAULT_CYCLE_RATE = 2185;

// forward: each colour moves one entry up a step, the last to the first;
// backward the other way; ping-pong forward as far as the range goes, then back.
enum class CycleDirection : uint8_t { forward, backward, ping_pong };

struct CycleRange {
  uint8_t first = 0, last = 0;  // first <= last
  uint16_t rate = 0;
  CycleDirection direction = CycleDirection::forward;
  bool active = false;
};

struct CycleRanges {
  int count = 0;
  CycleRange ranges[MAX_CYCLE_RANGES];
  int current = 0;  // the range the palette editor's Alt-selection sets
};

struct Cycling {
  bool on = false;              // CYCLE: the shown palette moves
  uint32_t start_tick = 0;      // the tick count when it was turned on
  CycleRanges slots[SLOT_COUNT];
};

extern Cycling cycling;

inline CycleRanges& current_ranges() { return cycling.slots[workspace.current_slot]; }

// A range from two entries in either order.
CycleRange make_range(int a, int b, int rate, CycleDirection direction, bool active = true);
// One range, the rainbow range (rainbow_first ... rainbow_last), forward at 8 steps a second.
CycleRanges default_ranges();
// Adds a range at the end (false when there are MAX_CYCLE_RANGES) and makes it current.
bool add_range(CycleRanges& ranges, const CycleRange& range);
// Every slot gets the default ranges.
void reset_cycle_ranges();

// The rate of a number of steps a second (rate = steps * 16384 / 60,
// rounded, at most MAX_CYCLE_RATE).
int cycle_rate_of_steps(double steps_per_second);
// The steps a range of `rate` has made `ticks` timer ticks (at `tick_rate`
// a second) after cycling began, rounded to the nearest step, so that a
// moment near a whole number of step times is on the step.
int64_t cycle_steps(int rate, int64_t ticks, int tick_rate);
// The first tick count after `ticks` at which one more step has been made
// (INT64_MAX for a rate of 0).
int64_t next_cycle_tick(int rate, int64_t ticks, int tick_rate);

// Where the colour of entry first + i stands after `steps` steps.
int cycled_offset(const CycleRange& range, int64_t steps, int i);
// `shown` := `stored` with each active range turned by its steps after
// `ticks` ticks; a range later in the list wins where two overlap.
void cycle_palette(const Palette& stored, const CycleRanges& ranges, int64_t ticks, int tick_rate,
                   Palette& shown);
// The entries of the active ranges (256 flags), for a panel that must keep still.
void cycling_entries(const CycleRanges& ranges, bool entries[256]);
