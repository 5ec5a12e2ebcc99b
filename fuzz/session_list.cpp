// Fuzz target: any bytes as the kept session's list of names and directories,
// and as its text of cycling ranges.
#include <cstdint>
#include <cstring>
#include "app/session/session_cycles.h"
#include "app/session/session_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SessionList list;
  parse_session_list(reinterpret_cast<const char*>(data), size, list);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (std::strlen(list.names[i]) >= sizeof list.names[i]) __builtin_trap();
    if (std::strlen(list.directories[i]) >= sizeof list.directories[i]) __builtin_trap();
  }
  if (list.current_slot < 0 || list.current_slot >= SLOT_COUNT) __builtin_trap();
  SessionCycles cycles;
  parse_session_cycles(reinterpret_cast<const char*>(data), size, cycles);
  for (const CycleRanges& r : cycles.ranges) {
    if (r.count < 0 || r.count > MAX_CYCLE_RANGES) __builtin_trap();
    for (int k = 0; k < r.count; ++k) {
      if (r.ranges[k].first > r.ranges[k].last) __builtin_trap();
    }
  }
  return 0;
}
