// The cycling ranges of a kept session as lines of words.
#include "app/session/session_cycles.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include "app/session/session_lines.h"

namespace {
// Turns the cycling ranges of the slots into text and back. format_session_cycles writes a line
// for each range, or NONE for a slot without one; parse_session_cycles clears its result and has
// each_session_line hand the lines to parse_line, which passes over those it cannot use. Both
// directions share DIRECTIONS, whose order must match the values of CycleDirection.
constexpr char HEADING[] = "PIXORRA CYCLES 1";
constexpr size_t MOST_LINE = 200;
const char* const DIRECTIONS[] = {"FORWARD", "BACKWARD", "PINGPONG"};

void parse_line(const std::string& line, SessionCycles& cycles) {
  std::istringstream in(line);
  std::string keyword, slot_word;
  in >> keyword >> slot_word;
  long slot = 0;
  if (!session_number(slot_word, 1, SLOT_COUNT, slot)) return;
  const int i = static_cast<int>(slot - 1);
  if (keyword == "NONE") {
    // The slot counts as listed though no range is added, which tells "no ranges" from "no line
    // for this slot".
    cycles.listed[i] = true;
    return;
  }
  if (keyword != "RANGE") return;
  std::string first, last, rate, direction, active;
  in >> first >> last >> rate >> direction >> active;
  long f = 0, l = 0, r = 0;
  if (!session_number(first, 0, 255, f) || !session_number(last, 0, 255, l) ||
      !session_number(rate, 0, MAX_CYCLE_RATE, r))
    return;
  int d = -1;
  for (int k = 0; k < 3; ++k) {
    if (direction == DIRECTIONS[k]) d = k;
  }
  // d is still -1 when the word matched no direction; PINGPONG gives 2.
  if (d < 0 || (active != "ON" && active != "OFF")) return;
  cycles.listed[i] = true;
  CycleRanges& ranges = cycles.ranges[i];
  // A full slot ignores further lines and keeps the ranges read so far.
  if (ranges.count >= MAX_CYCLE_RANGES) return;
  ranges.ranges[ranges.count++] = make_range(static_cast<int>(f), static_cast<int>(l), static_cast<int>(r),
                                             static_cast<CycleDirection>(d), active == "ON");
}
}  // namespace

std::string format_session_cycles(const Cycling& c) {
  std::string text = std::string(HEADING) + "\n";
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const CycleRanges& ranges = c.slots[i];
    if (ranges.count <= 0) text += "NONE " + std::to_string(i + 1) + "\n";
    for (int k = 0; k < ranges.count && k < MAX_CYCLE_RANGES; ++k) {
      const CycleRange& r = ranges.ranges[k];
      char line[MOST_LINE];
      std::snprintf(line, sizeof line, "RANGE %d %d %d %d %s %s\n", i + 1, r.first, r.last, r.rate,
                    DIRECTIONS[static_cast<int>(r.direction) % 3], r.active ? "ON" : "OFF");
      text += line;
    }
  }
  return text;
}

bool parse_session_cycles(const char* text, size_t n, SessionCycles& cycles) {
  cycles = SessionCycles{};
  return each_session_line(text, n, HEADING, MOST_LINE, [&](const std::string& line) { parse_line(line, cycles); });
}
