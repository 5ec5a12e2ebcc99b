// Leaving the machine from outside the program: the window's close button,
// the end of a script, and SIGTERM, SIGHUP and SIGINT.  The program gives one
// hook that runs first (to keep its pictures).  A signal only sets a flag;
// the next input or timing query runs the hook and then ends the process by
// that signal (a second signal ends it at once).  The same queries run a
// periodic hook.
#pragma once
#include <cstdint>

// The exit hook (nullptr: none); with a hook the three signals are watched,
// without one they end the process as usual.
void machine_set_exit_hook(void (*hook)());
// Runs the exit hook once (the front ends, before they end the process).
void machine_run_exit_hook();
// Runs hook at a query whenever interval_us of machine time have passed
// since it last ran (nullptr: none).
void machine_set_periodic_hook(void (*hook)(), int64_t interval_us);
// A front end that sleeps in the host until its next event gives the way to
// cut that sleep short (the window: an event of its own), so that a signal
// is noticed at once and not at the next key or motion.  wake runs on a
// thread of its own, never inside the signal handler.
void machine_set_signal_waker(void (*wake)());
