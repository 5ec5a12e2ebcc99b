// Speed of the drawing primitives and block puts in a 640 x 480 work buffer.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>
#include "gfx/block.h"
#include "gfx/primitives.h"
#include "machine/dos/dos.h"
#include "state/workspace.h"

namespace {

std::vector<uint8_t> work(640 * 480);

void use_screen() {
  screen.work_buffer = work.data();
  screen.work_width = 640;
  screen.work_height = 480;
  screen.work_dwords = 640 * 480 / 4;
  screen.clip_left = 0;
  screen.clip_top = 0;
  screen.clip_right = 639;
  screen.clip_bottom = 479;
  edit.rainbow_first = 0;
  edit.rainbow_last = 31;
}

Block pattern_block(int width, int height) {
  Block b;
  b.width = width;
  b.height = height;
  b.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * height);
  for (int i = 0; i < width * height; ++i) b.pixels[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i);
  return b;
}

// The whole screen is one region; alternating colours refill it every pass.
void BM_FloodFillFullScreen(benchmark::State& state) {
  use_screen();
  std::fill(work.begin(), work.end(), 0);
  const bool rainbow = state.range(0) != 0;
  dos_srand(1);
  uint8_t colour = 0;
  for (auto _ : state) {
    colour = colour == 1 ? 2 : 1;
    if (rainbow) {
      // The rainbow shades differ from pixel to pixel; start from a clean screen.
      state.PauseTiming();
      std::fill(work.begin(), work.end(), 0);
      state.ResumeTiming();
    }
    flood_fill(320, 240, colour, rainbow);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FloodFillFullScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A committed outline in a 640-wide mode: detail 25, 4860 angle steps.
void BM_EllipseOutlineCommitted(benchmark::State& state) {
  use_screen();
  for (auto _ : state) {
    draw_ellipse(false, 320, 240, 600, 460, 15, false, false, 25);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * 4860);
}
BENCHMARK(BM_EllipseOutlineCommitted)->Unit(benchmark::kMicrosecond);

// A committed solid filled ellipse (detail 2) and a rainbow fill (detail 25).
void BM_EllipseFilledCommitted(benchmark::State& state) {
  use_screen();
  const bool rainbow = state.range(0) != 0;
  for (auto _ : state) {
    draw_ellipse(false, 320, 240, 600, 460, 15, true, rainbow, rainbow ? 25 : 2);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_EllipseFilledCommitted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The live preview of a rainbow fill (detail 1), drawn on every frame of a drag.
void BM_EllipseRainbowPreview(benchmark::State& state) {
  use_screen();
  for (auto _ : state) {
    draw_ellipse(false, 320, 240, 600, 460, 15, true, true, 1);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_EllipseRainbowPreview)->Unit(benchmark::kMicrosecond);

void BM_LineDiagonal(benchmark::State& state) {
  use_screen();
  for (auto _ : state) {
    draw_line(0, 0, 639, 479, 15, true);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_LineDiagonal);

void BM_PutBlockRotated(benchmark::State& state) {
  use_screen();
  build_sine_table();
  const Block b = pattern_block(100, 100);
  const int angle = static_cast<int>(state.range(0));
  for (auto _ : state) {
    put_block_rotated(200, 150, b, angle);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_PutBlockRotated)->Arg(0)->Arg(30)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_PutBlockScaled(benchmark::State& state) {
  use_screen();
  const Block b = pattern_block(100, 100);
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    put_block_scaled(100, 100, size, size, b);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_PutBlockScaled)->Arg(200)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_DrawBlock(benchmark::State& state) {
  use_screen();
  const Block b = pattern_block(100, 100);
  for (auto _ : state) {
    draw_block(100, 100, b);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_DrawBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
