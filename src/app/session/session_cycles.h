// The text file of a kept session that holds each slot's cycling ranges,
// beside its PIX files and session.txt.  One line per range; a slot without
// a line keeps the ranges it has (a session kept before there were ranges
// restores with the default ones).
//
//   PIXORRA CYCLES 1
//   RANGE 1 0 31 2185 FORWARD ON
//   RANGE 2 8 12 16384 PINGPONG OFF
//   NONE 3
#pragma once
#include <cstddef>
#include <string>
#include "state/cycling.h"

struct SessionCycles {
  bool listed[SLOT_COUNT] = {};  // a line for the slot was read
  CycleRanges ranges[SLOT_COUNT];
};

std::string format_session_cycles(const Cycling& c);
// Lines it does not know, slot numbers outside 1-5, entries outside 0-255,
// rates outside 0-65535 and ranges past the 16th of a slot are skipped.
// false when the first line is not the heading.
bool parse_session_cycles(const char* text, size_t n, SessionCycles& cycles);
