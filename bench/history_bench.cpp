// The undo history at 640 x 480: the time to store one step and to go one
// step back (and forward again), and the memory 200 full-screen steps take,
// for changes of several kinds.  Memory shows as the counters
// bytes_per_step and MiB_for_200.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>
#include "history/history.h"
#include "state/workspace.h"
#include "video/display.h"

namespace {
std::vector<uint8_t> slot_pixels[SLOT_COUNT];

// Five slots in a 640 x 480 display, the first holding a drawing with runs
// and detail; a fresh history with room for far more than the steps made.
void use_slots() {
  screen.work_width = 640;
  screen.work_height = 480;
  screen.display_mode = MODE_640x480;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    slot_pixels[i].assign(PICTURE_BYTES, 0);
    workspace.slots[i].pixels = slot_pixels[i].data();
  }
  uint8_t* p = workspace.slots[0].pixels;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) p[y * 640 + x] = static_cast<uint8_t>(((x / 16) ^ (y / 8)) + (x % 3 == 0 ? y : 0));
  }
  workspace.current_slot = 0;
  history_start(size_t{4} << 30);
}

enum Change { Clear, Noise, Diagonal, Line };
const char* const CHANGE_NAMES[] = {"clear", "noise", "diagonal", "line"};

// The kind of change made to the current slot, the n-th time: CLEAR PIC of
// the drawing and back, noise over every pixel, a line from corner to
// corner, a line across.
void change(Change kind, int n) {
  uint8_t* p = workspace.slots[0].pixels;
  static std::mt19937 random(1);
  switch (kind) {
    case Clear:
      for (int i = 0; i < PICTURE_BYTES; ++i) p[i] ^= 0x5A;
      break;
    case Noise:
      for (int i = 0; i < PICTURE_BYTES; i += 4) {
        const uint32_t r = static_cast<uint32_t>(random());
        std::memcpy(p + i, &r, 4);
      }
      break;
    case Diagonal:
      for (int x = 0; x < 640; ++x) p[(x * 479 / 639) * 640 + x] = static_cast<uint8_t>(n);
      break;
    case Line:
      std::memset(p + 240 * 640, n, 640);
      break;
  }
}

void BM_HistoryStore(benchmark::State& state) {
  const Change kind = static_cast<Change>(state.range(0));
  use_slots();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change(kind, ++n);
    if (history.bytes > (size_t{1} << 30)) history_start(size_t{4} << 30);
    state.ResumeTiming();
    history_step();
  }
  state.SetLabel(CHANGE_NAMES[kind]);
}
BENCHMARK(BM_HistoryStore)->DenseRange(Clear, Line)->Unit(benchmark::kMicrosecond);

// One step back and the same step forward again, each iteration (so one
// step takes half the time shown).
void BM_HistoryBackAndForward(benchmark::State& state) {
  const Change kind = static_cast<Change>(state.range(0));
  use_slots();
  change(kind, 1);
  history_step();
  for (auto _ : state) {
    history_back();
    history_forward();
  }
  state.SetLabel(CHANGE_NAMES[kind]);
}
BENCHMARK(BM_HistoryBackAndForward)->DenseRange(Clear, Line)->Unit(benchmark::kMicrosecond);

void BM_HistoryMemoryOf200Steps(benchmark::State& state) {
  const Change kind = static_cast<Change>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    use_slots();
    for (int n = 1; n <= 200; ++n) {
      change(kind, n);
      history_step();
    }
    bytes = history.bytes;
  }
  state.SetLabel(CHANGE_NAMES[kind]);
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / 200;
  state.counters["MiB_for_200"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_HistoryMemoryOf200Steps)->DenseRange(Clear, Line)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
