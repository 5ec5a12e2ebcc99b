// The interval timer at five times its standard rate, the tick counter it
// drives (and the music with it), and putting the system clock right after.
#include "input/input.h"
#include "machine/pc/interrupts.h"
#include "machine/pc/ports.h"

namespace {
constexpr int PIT_CLOCK = 1193182;

void tick_handler() {
  uint32_t now = ++input.tick_count;
  void (*music)() = input.music_tick;
  if (now % 2 == 0 && music != nullptr) music();
}

void program_channel0(int divisor) {
  port_out(0x43, 0x36);
  port_out(0x40, static_cast<uint8_t>(divisor & 0xFF));
  port_out(0x40, static_cast<uint8_t>((divisor >> 8) & 0xFF));
}
}  // namespace

void start_timer() {
  input.start_time = dos_get_time();
  input.saved_timer_handler = get_interrupt_vector(0x1C);
  program_channel0(PIT_CLOCK / TIMER_RATE);
  set_interrupt_vector(0x1C, tick_handler);
}

DosTime advance_time(DosTime start, uint32_t ticks) {
  int hundredths = start.hundredths + static_cast<int>(ticks % TIMER_RATE * 100 / TIMER_RATE);
  int seconds = start.second + static_cast<int>(ticks / TIMER_RATE % 60);
  long minutes = start.minute + static_cast<long>(ticks / TIMER_RATE / 60 % 60);
  long hours = start.hour + static_cast<long>(ticks / TIMER_RATE / 3600 % 24);
  if (hundredths >= 100) { hundredths -= 100; ++seconds; }
  if (seconds >= 60) { seconds -= 60; ++minutes; }
  if (minutes >= 60) { minutes -= 60; ++hours; }
  hours %= 24;
  return DosTime{static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes),
                 static_cast<uint8_t>(seconds), static_cast<uint8_t>(hundredths)};
}

void stop_timer() {
  program_channel0(0);
  dos_set_time(advance_time(input.start_time, input.tick_count));
  set_interrupt_vector(0x1C, input.saved_timer_handler);
}

// The music's output is fed at interrupt time and cannot wait for the
// program's next call; the tick count alone can.
void set_music_tick(void (*tick)()) {
  input.music_tick = tick;
  set_timer_hook_on_time(tick != nullptr);
}

uint32_t read_ticks() {
  dos_idle();
  return input.tick_count;
}
