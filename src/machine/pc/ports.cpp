// The I/O ports (DAC, input status, interval timer, keyboard controller),
// the interrupt vectors and the interval timer's ticks.
#include "machine/pc/ports.h"
#include "machine/pc/interrupts.h"
#include "machine/pc/pc.h"

namespace {
int64_t frame_start(int64_t frame) { return machine.frame_origin_us + retrace_frame_start(frame); }
int64_t frame_of(int64_t t) { return retrace_frame_of(t - machine.frame_origin_us); }

// Bit 3 of the input status register at time t.
int retrace_bit(int64_t t) { return t - frame_start(frame_of(t)) < RETRACE_LENGTH_US ? 8 : 0; }

// The time the retrace bit next changes after t.
int64_t next_retrace_change(int64_t t) {
  int64_t start = frame_start(frame_of(t));
  if (t < start + RETRACE_LENGTH_US) return start + RETRACE_LENGTH_US;
  return frame_start(frame_of(t) + 1);
}

uint8_t read_status() {
  int64_t t = frontend.now_us();
  int bit = retrace_bit(t);
  if (bit == machine.last_status && !machine.frames_running) {
    // Nothing is shown yet: the change waited for happens now.  A retrace
    // begins at t, or (in one) ends at t.
    machine.frame_origin_us = bit == 8 ? t - RETRACE_LENGTH_US : t;
    bit = retrace_bit(t);
    frontend.query(Query::Retrace);
  } else if (bit == machine.last_status) {
    frontend.wait_until_us(next_retrace_change(t));
    bit = retrace_bit(frontend.now_us());
  } else {
    frontend.query(Query::Retrace);
  }
  machine.last_status = bit;
  return static_cast<uint8_t>(bit);
}

void write_pit(int port, uint8_t value) {
  if (port == 0x40 && machine.pit_write_phase == 1) {
    machine_run_timer(frontend.now_us());  // the ticks due at the old rate come first
  }
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  if (port == 0x43) {
    if ((value & 0xC0) == 0) machine.pit_write_phase = 0;  // channel 0
    return;
  }
  if (machine.pit_write_phase == 0) {
    machine.pit_low = value;
    machine.pit_write_phase = 1;
    return;
  }
  machine.pit_write_phase = 0;
  int divisor = machine.pit_low | (value << 8);
  machine.pit_divisor = divisor == 0 ? 65536 : divisor;
  machine.pit_epoch_us = frontend.now_us();
  machine.pit_ticks = 0;
}
}  // namespace

void machine_start_frames() { machine.frames_running = true; }

void port_out(int port, uint8_t value) {
  switch (port) {
    case 0x3C8:
      machine.dac_index = value;
      machine.dac_component = 0;
      break;
    case 0x3C9:
      machine.dac[3 * machine.dac_index + machine.dac_component] = value & 63;
      if (++machine.dac_component == 3) {
        machine.dac_component = 0;
        machine.dac_index = (machine.dac_index + 1) & 0xFF;
      }
      machine.dac_version++;
      break;
    case 0x40:
    case 0x43:
      write_pit(port, value);
      break;
    default:  // 20h end of interrupt, 64h controller commands: nothing to model
      break;
  }
}

uint8_t port_in(int port) {
  switch (port) {
    case 0x3DA: return read_status();
    case 0x60: return machine.port60;
    case 0x64: return 0;  // input buffer empty: the controller takes commands at once
    default: return 0xFF;
  }
}

InterruptHandler get_interrupt_vector(int number) {
  if (number == 0x09) return machine.lines.vector_09;
  if (number == 0x1C) return machine.lines.vector_1c;
  return nullptr;
}

void set_interrupt_vector(int number, InterruptHandler handler) {
  if (number == 0x09) machine.lines.vector_09 = handler;
  if (number == 0x1C) {
    machine_run_timer(frontend.now_us());  // the old hook takes the ticks that fell in its time
    machine.lines.vector_1c = handler;
  }
}

void set_timer_hook_on_time(bool on_time) {
  if (machine.lines.ticks_on_time.exchange(on_time) == on_time) return;
  machine_run_timer(frontend.now_us());
  frontend.ticks_on_time(on_time);
}

int64_t machine_next_tick_us() {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  int64_t n = machine.pit_ticks + 1;
  return machine.pit_epoch_us + n * machine.pit_divisor * 1000000 / PIT_CLOCK_HZ;
}

void set_timer_alarm(uint32_t ticks) {
  machine.lines.alarm_tick = ticks == 0 ? 0 : machine.ticks_fired.load() + ticks;
}

int64_t machine_alarm_us() {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  const uint64_t alarm = machine.lines.alarm_tick, fired = machine.ticks_fired;
  if (alarm == 0 || alarm <= fired) return INT64_MAX;
  const int64_t n = machine.pit_ticks + static_cast<int64_t>(alarm - fired);
  return machine.pit_epoch_us + n * machine.pit_divisor * 1000000 / PIT_CLOCK_HZ;
}

namespace {
// Fires the ticks due by t; the caller holds hook_lock.
void fire_due_ticks(int64_t t) {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(machine.timer_lock);
      int64_t n = machine.pit_ticks + 1;
      int64_t due = machine.pit_epoch_us + n * machine.pit_divisor * 1000000 / PIT_CLOCK_HZ;
      if (due > t) return;
      machine.pit_ticks = n;
      machine.time_ticks++;
      machine.ticks_fired++;
    }
    InterruptHandler hook = machine.lines.vector_1c;
    if (hook != nullptr) hook();
  }
}
}  // namespace

void machine_run_timer(int64_t t) {
  std::lock_guard<std::mutex> firing(machine.hook_lock);
  fire_due_ticks(t);
}

// A hook already running in another thread (the window's timer, which
// feeds the music) is not waited for: that thread keeps the ticks on time.
void machine_catch_up_timer() {
  std::unique_lock<std::mutex> firing(machine.hook_lock, std::try_to_lock);
  if (firing.owns_lock()) fire_due_ticks(frontend.now_us());
}
