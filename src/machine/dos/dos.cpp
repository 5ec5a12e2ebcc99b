// DOS and the run-time library: the machine's time of day, the console,
// delay, clock, the pseudo-random generator and case conversion.
#include "machine/dos/dos.h"
#include <cstdio>
#include <cstring>
#include "machine/pc/pc.h"

namespace {
// Gives the program its DOS-like services on top of the machine record and the frontend. Time of
// day is derived from timer ticks plus a base, console text goes to both the text page and
// standard output, and delay, clock and idling are passed to the frontend.
constexpr int64_t HUNDREDTHS_PER_DAY = 24LL * 60 * 60 * 100;
}

DosTime dos_get_time() {
  machine_catch_up_timer();
  int64_t ticks, base;
  {
    // Ticks and base are copied under one lock so that they belong together.
    std::lock_guard<std::mutex> hold(machine.timer_lock);
    ticks = machine.time_ticks;
    base = machine.time_base;
  }
  // Each tick is 65536 timer clocks; multiplying before dividing keeps the fraction of a second.
  // The remainder wraps at midnight, and 4530512 hundredths, for example, splits into 12:35:05.12.
  int64_t h = (base + ticks * 65536 * 100 / PIT_CLOCK_HZ) % HUNDREDTHS_PER_DAY;
  DosTime t;
  t.hundredths = static_cast<uint8_t>(h % 100);
  t.second = static_cast<uint8_t>(h / 100 % 60);
  t.minute = static_cast<uint8_t>(h / 6000 % 60);
  t.hour = static_cast<uint8_t>(h / 360000);
  return t;
}

void dos_set_time(DosTime t) {
  machine_set_time_of_day(((t.hour * 60LL + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

namespace {
void text_scroll() {
  machine.screen_version++;
  std::memmove(machine.text_chars[0], machine.text_chars[1], (TEXT_ROWS - 1) * TEXT_COLUMNS);
  std::memmove(machine.text_attrs[0], machine.text_attrs[1], (TEXT_ROWS - 1) * TEXT_COLUMNS);
  std::memset(machine.text_chars[TEXT_ROWS - 1], ' ', TEXT_COLUMNS);
  std::memset(machine.text_attrs[TEXT_ROWS - 1], 7, TEXT_COLUMNS);
  // The caller has already stepped past the last row, so the cursor is brought back onto it.
  machine.text_row = TEXT_ROWS - 1;
}

void text_put(unsigned char c) {
  if (c == '\n') {
    machine.text_column = 0;
    if (++machine.text_row >= TEXT_ROWS) text_scroll();
    return;
  }
  if (c == '\r') {
    machine.text_column = 0;
    return;
  }
  if (c == '\a') return;
  machine.screen_version++;
  machine.text_chars[machine.text_row][machine.text_column] = c;
  machine.text_attrs[machine.text_row][machine.text_column] = 7;
  // The wrap happens as soon as the last column is filled, so text_column is always a valid index
  // for the next character.
  if (++machine.text_column >= TEXT_COLUMNS) {
    machine.text_column = 0;
    if (++machine.text_row >= TEXT_ROWS) text_scroll();
  }
}
}  // namespace

void dos_console_write(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) text_put(static_cast<unsigned char>(*p));
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void dos_delay(int ms) {
  if (ms > 0) frontend.delay_ms(ms);
}

long dos_clock() {
  frontend.query(Query::Clock);
  // Microseconds to hundredths of a second, rounded down: 1234567 gives 123.
  return static_cast<long>(frontend.now_us() / 10000);
}

int dos_rand() {
  machine.rand_state = machine.rand_state * 214013u + 2531011u;
  return static_cast<int>((machine.rand_state >> 16) & 0x7FFF);
}

void dos_srand(unsigned seed) { machine.rand_state = seed; }

void dos_idle() { frontend.query(Query::Idle); }

int dos_toupper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

int dos_tolower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

char* dos_strupr(char* s) {
  // The cast to unsigned char keeps bytes above 127 from turning negative; they pass through
  // unchanged.
  for (char* c = s; *c != '\0'; ++c) *c = static_cast<char>(dos_toupper(static_cast<unsigned char>(*c)));
  return s;
}

char* dos_strlwr(char* s) {
  for (char* c = s; *c != '\0'; ++c) *c = static_cast<char>(dos_tolower(static_cast<unsigned char>(*c)));
  return s;
}
