// The cycling ranges of a kept session as lines of words.
#include "app/session_cycles.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
// Turns each slot's cycling ranges into lines of words and reads them back. Writing walks the
// slots in order and gives a slot without ranges a NONE line; reading checks the heading, then
// passes on one line at a time, and a line's words are checked before anything is stored. The
// listed flag makes restore_session replace a slot's ranges, so an emptied slot and an unmentioned
// one stay distinct.
constexpr char HEADING[] = "PIXORRA CYCLES 1";
constexpr size_t MOST_LINE = 200;
const char* const DIRECTIONS[] = {"FORWARD", "BACKWARD", "PINGPONG"};

// A whole decimal number in [low, high].
bool number(const std::string& word, long low, long high, long& value) {
  // Six characters at most keep strtol far from overflow; the test of *end below then rejects a
  // word such as 12x.
  if (word.empty() || word.size() > 6) return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high;
}

void parse_line(const std::string& line, SessionCycles& cycles) {
  std::istringstream in(line);
  std::string keyword, slot_word;
  in >> keyword >> slot_word;
  long slot = 0;
  if (!number(slot_word, 1, SLOT_COUNT, slot)) return;
  const int i = static_cast<int>(slot - 1);
  if (keyword == "NONE") {
    cycles.listed[i] = true;
    return;
  }
  if (keyword != "RANGE") return;
  std::string first, last, rate, direction, active;
  in >> first >> last >> rate >> direction >> active;
  long f = 0, l = 0, r = 0;
  if (!number(first, 0, 255, f) || !number(last, 0, 255, l) || !number(rate, 0, MAX_CYCLE_RATE, r)) return;
  int d = -1;
  for (int k = 0; k < 3; ++k) {
    if (direction == DIRECTIONS[k]) d = k;
  }
  if (d < 0 || (active != "ON" && active != "OFF")) return;
  // Set only once every word has passed, so a slot whose lines are all malformed keeps the ranges
  // it has.
  cycles.listed[i] = true;
  CycleRanges& ranges = cycles.ranges[i];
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
  size_t at = 0;
  bool first = true;
  while (at < n) {
    const char* start = text + at;
    const void* nl = std::memchr(start, '\n', n - at);
    const size_t length = nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - start) : n - at;
    // Steps past the newline; after a last line without one, at becomes n + 1, which still ends
    // the loop.
    at += length + 1;
    std::string line(start, std::min(length, MOST_LINE));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      if (line != HEADING) return false;
      first = false;
      continue;
    }
    parse_line(line, cycles);
  }
  // Empty text never reaches the heading test, so first is still true and the result is false.
  return !first;
}
