// Keeping the session: the five 640 x 480 slots written as PIX files into a
// temporary state directory, each flushed to the disk, and put in place of
// the session before; what QUIT, a signal or the minute's timer costs when
// a picture changed.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "app/commands.h"
#include "app/program.h"
#include "app/session/session.h"
#include "machine/frontend/frontend.h"
#include "state/workspace.h"

namespace {
void BM_KeepSession(benchmark::State& state) {
  char pattern[] = "/tmp/pixkeepXXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  setenv("XDG_STATE_HOME", pattern, 1);
  machine_start_null();
  if (!startup()) std::abort();
  switch_display_mode();
  switch_display_mode();
  for (int i = 0; i < PICTURE_BYTES; ++i) workspace.slots[0].pixels[i] = static_cast<uint8_t>((i / 640) ^ (i % 640 / 16));
  start_keeping();
  for (auto _ : state) {
    ++workspace.slots[1].pixels[0];  // a change, so that the session is written
    keep_session();
  }
  stop_keeping();
  shut_down();
  unsetenv("XDG_STATE_HOME");
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_KeepSession)->Unit(benchmark::kMillisecond);
}  // namespace
