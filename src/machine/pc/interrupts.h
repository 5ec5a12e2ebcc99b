// Interrupt vectors the program may hook: 09h (keyboard, IRQ 1) and 1Ch (user
// timer tick, called at every tick of interval-timer channel 0).
#pragma once
#include <cstdint>

using InterruptHandler = void (*)();

InterruptHandler get_interrupt_vector(int number);
void set_interrupt_vector(int number, InterruptHandler handler);

// The ticks of channel 0 reach the 1Ch hook late, all that are due, in order,
// the next time the program calls the machine, so that an idle program is
// not woken 91 times a second.  A hook with work that cannot wait (feeding a
// sound device) asks for its ticks on time; the window then fires them as
// they fall due from a thread of its own.
void set_timer_hook_on_time(bool on_time);

// Timed work of the program's own (a colour-cycling step): an idle wait
// ends no later than when `ticks` more ticks of channel 0 have fired; 0
// clears it.  Without an alarm an idle program sleeps until input comes.
void set_timer_alarm(uint32_t ticks);
