// A front end without window or script, for tests: virtual time that moves by
// 1 ms per query, no input.
#include "machine/frontend/frontend.h"
#include "machine/pc/pc.h"

namespace {
int64_t clock_us = 0;
void advance(int64_t to) {
  if (to > clock_us) clock_us = to;
  machine_run_timer(clock_us);
}
int64_t null_now() { return clock_us; }
void null_query(Query) { advance(clock_us + 1000); }
void null_delay(int ms) { advance(clock_us + int64_t{ms} * 1000); }
void null_wait(int64_t t) { advance(t); }
void null_moved(int, int) {}
void null_on_time(bool) {}
}  // namespace

void machine_start_null() {
  machine_reset();
  clock_us = 0;
  frontend = Frontend{null_now, null_query, null_delay, null_wait, null_moved, null_on_time};
}
