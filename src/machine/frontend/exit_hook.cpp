// The exit and periodic hooks, noticed at the queries of the running front
// end: its query is wrapped when a hook is set.
#include "machine/frontend/exit_hook.h"
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <thread>
#include "machine/frontend/frontend.h"
#include "machine/pc/pc.h"
#include "machine/pc/records.h"

namespace {
struct ExitWatch {
  void (*exit_hook)() = nullptr;
  void (*periodic_hook)() = nullptr;
  int64_t interval_us = 0;
  int64_t next_us = 0;
  void (*front_query)(Query) = nullptr;  // the front end's own query
  bool running = false;                  // a hook runs (it makes no queries)
};
// No hooks and no signal watched (power-on state).
void forget_hooks();
PIXORRA_RECORD_RESET(the_machine, ExitWatch, watch, forget_hooks);

volatile sig_atomic_t signal_seen = 0;
constexpr int WATCHED_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

// The signal handler writes a byte into this pipe; a thread blocked on its
// other end runs the front end's waker.  The thread sleeps in the kernel
// until then and costs nothing.
struct SignalWaker {
  std::atomic<void (*)()> wake{nullptr};
  int pipe_fds[2] = {-1, -1};
  bool started = false;
};
SignalWaker waker;

void run_waker() {
  char byte;
  while (read(waker.pipe_fds[0], &byte, 1) == 1) {
    void (*wake)() = waker.wake;
    if (wake != nullptr) wake();
  }
}

void on_signal(int number) {
  if (signal_seen != 0) {
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  signal_seen = number;
  if (waker.pipe_fds[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(waker.pipe_fds[1], &byte, 1);
  }
}

void handle_signals(bool watched) {
  struct sigaction action = {};
  action.sa_handler = watched ? on_signal : SIG_DFL;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : WATCHED_SIGNALS) sigaction(number, &action, nullptr);
}

[[noreturn]] void end_by_signal(int number) {
  machine_run_exit_hook();
  machine_stop();
  std::signal(number, SIG_DFL);
  std::raise(number);
  _exit(128 + number);
}

void watched_query(Query q) {
  watch.front_query(q);
  if (watch.running) return;
  if (signal_seen != 0) end_by_signal(signal_seen);
  if (watch.periodic_hook != nullptr && frontend.now_us() >= watch.next_us) {
    watch.next_us = frontend.now_us() + watch.interval_us;
    watch.running = true;
    watch.periodic_hook();
    watch.running = false;
  }
}

void watch_queries() {
  if (frontend.query == watched_query) return;
  watch.front_query = frontend.query;
  frontend.query = watched_query;
}

void forget_hooks() {
  handle_signals(false);
  signal_seen = 0;
  watch = ExitWatch{};
}
}  // namespace

void machine_set_exit_hook(void (*hook)()) {
  watch.exit_hook = hook;
  handle_signals(hook != nullptr);
  // A signal that came after the last query still ends the process.
  if (hook == nullptr && signal_seen != 0) std::raise(signal_seen);
  signal_seen = 0;
  if (hook != nullptr) watch_queries();
}

void machine_run_exit_hook() {
  void (*hook)() = watch.exit_hook;
  if (hook == nullptr || watch.running) return;
  watch.exit_hook = nullptr;
  watch.running = true;
  hook();
  watch.running = false;
}

void machine_set_signal_waker(void (*wake)()) {
  waker.wake = wake;
  if (wake == nullptr || waker.started) return;
  if (pipe(waker.pipe_fds) != 0) {
    waker.pipe_fds[0] = waker.pipe_fds[1] = -1;
    return;
  }
  waker.started = true;
  std::thread(run_waker).detach();
}

void machine_set_periodic_hook(void (*hook)(), int64_t interval_us) {
  watch.periodic_hook = hook;
  watch.interval_us = interval_us;
  watch.next_us = frontend.now_us() + interval_us;
  if (hook != nullptr) watch_queries();
}
