// The window's time: the machine's queries, delays and timed waits, and the
// rule for sleeping.  The program polls as DOS programs do; an idle process
// must still sleep in the kernel.  So a query that finds nothing new counts
// as idle, and after a few idle queries in a row (a loop that polls without
// waiting) the front end sleeps until the earliest of the next host event,
// the next tick or clock step if the program watched those, and the next
// refresh if the program changed the screen.  A delay sleeps exactly its
// length: a delay that follows straight on the one before starts where that
// one ended, so a loop of 1 ms delays keeps time however long its polling
// takes.
#include <algorithm>
#include "machine/frontend/window/window.h"
#include "machine/pc/mouse.h"

namespace {
constexpr int64_t PUMP_INTERVAL_US = 1000;
// A loop that waits for nothing makes this many idle queries before it sleeps;
// wait_for_input makes two between its 1 ms delays and never sleeps here.
constexpr int SPIN_QUERIES = 3;
constexpr int64_t CLOCK_STEP_US = 10000;  // clock() counts hundredths

void pump_events_if_due() {
  if (window_now() - win.last_pump_us >= PUMP_INTERVAL_US) pump_events();
}

// The host arrow shows where the hand is whenever the program's pointer
// cannot follow it: the last read took the pointer to the host's position,
// so a pointer that stands elsewhere now was held back (the main loop keeps
// it on the panel); and off the picture the program's pointer stops at its
// edge.
void show_arrow_if_lost() {
  bool lost = win.pointer_inside && win.read_x != NOT_READ &&
              (!win.pointer_on_screen || machine.hint_x != win.read_x || machine.hint_y != win.read_y);
  if (lost == win.arrow_shown) return;
  SDL_ShowCursor(lost ? SDL_ENABLE : SDL_DISABLE);
  win.arrow_shown = lost;
}

// The motion that brings the program's pointer to the host's, in driver
// counts; true when the pointer or the buttons changed since the last read.
bool read_mouse() {
  show_arrow_if_lost();
  if (win.pointer_inside) {
    machine.mouse_x += 2 * (win.host_x - machine.hint_x);
    machine.mouse_y += win.host_y - machine.hint_y;
    machine.hint_x = win.host_x;
    machine.hint_y = win.host_y;
  }
  bool changed = win.host_x != win.read_x || win.host_y != win.read_y || machine.button_queue_length > 0 ||
                 machine.mouse_buttons != machine.buttons_reported || machine.mouse_wheel != 0;
  win.read_x = win.host_x;
  win.read_y = win.host_y;
  return changed;
}

bool ticks_moved() {
  int64_t fired = static_cast<int64_t>(machine.ticks_fired.load());
  bool moved = fired != win.ticks_seen;
  win.ticks_seen = fired;
  return moved;
}

// The earliest time something the program watches may change by itself.
int64_t next_change() {
  int64_t t = NEVER;
  if (win.watching_ticks) t = std::min(t, machine_next_tick_us());
  if (win.watching_clock) t = std::min(t, (window_now() / CLOCK_STEP_US + 1) * CLOCK_STEP_US);
  t = std::min(t, machine_alarm_us());  // the program's own timed work
  // A loop that shows a new frame is woken to show it; one that only shows
  // the same frame again is not.
  if (screen_differs()) t = std::min(t, win.next_refresh_us);
  return t;
}

void idle_sleep() {
  if (refresh_if_due()) return;  // the program changes the screen: it goes on at once
  int64_t wake = next_change();
  win.watching_ticks = win.watching_clock = false;
  sleep_until(wake, false);
  machine_catch_up_timer();
}

// Sleeps until `end`, handling host events and refreshing the screen meanwhile.
void sleep_through(int64_t end) {
  for (;;) {
    machine_catch_up_timer();
    refresh_if_due();
    int64_t now = window_now();
    if (now >= end) return;
    int64_t wake = end;
    if (screen_pending()) wake = std::min(wake, std::max(win.next_refresh_us, now));
    sleep_until(wake, true);
  }
}
}  // namespace

void pump_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);
  win.last_pump_us = window_now();
}

void sleep_until(int64_t t, bool to_the_microsecond) {
  int64_t now = window_now();
  if (now >= t) return;
  // Whole milliseconds in SDL's wait, which an event cuts short; for a delay
  // the rest of a millisecond in the kernel, so that it never ends late.
  int64_t whole_ms = t == NEVER ? -1 : (t - now + (to_the_microsecond ? 0 : 999)) / 1000;
  if (whole_ms != 0) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(whole_ms, 1000000)))) {
      handle_event(e);
      pump_events();
      return;
    }
    if (t == NEVER || !to_the_microsecond) return;
    now = window_now();
    if (now >= t) return;
  }
  std::this_thread::sleep_until(win.start + std::chrono::microseconds(t));
}

void window_query(Query q) {
  machine_catch_up_timer();
  pump_events_if_due();
  bool something_new = refresh_if_due();
  switch (q) {
    case Query::Mouse: something_new = read_mouse() || something_new; break;
    case Query::KeyTest:
    case Query::KeyRead: something_new = something_new || !machine.keys.empty(); break;
    case Query::Shift:
      something_new = something_new || machine.shift_state != win.shift_seen;
      win.shift_seen = machine.shift_state;
      break;
    case Query::Idle:
      win.watching_ticks = true;
      something_new = ticks_moved() || something_new;
      break;
    case Query::Clock: win.watching_clock = true; return;
    case Query::Retrace: return;
  }
  if (something_new) {
    win.idle_queries = 0;
    return;
  }
  // getch() waits for a key: nothing but a host event can bring one.
  if (q != Query::KeyRead && ++win.idle_queries < SPIN_QUERIES) return;
  win.idle_queries = 0;
  idle_sleep();
}

void window_delay(int ms) {
  win.idle_queries = 0;
  int64_t now = window_now();
  bool follows_on = now >= win.delay_end_us && now - win.delay_end_us < DELAY_CHAIN_US;
  int64_t end = (follows_on ? win.delay_end_us : now) + int64_t{ms} * 1000;
  win.delay_end_us = end;
  sleep_through(end);
}

void window_wait_until(int64_t t) {
  win.idle_queries = 0;
  sleep_through(t);
}
