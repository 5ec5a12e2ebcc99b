// The frames of a slot at 640 x 480: stepping to the next frame (with the
// history following it and the main screen drawn again) against drawing
// the main screen alone, the main screen with the onion skin against
// without, and writing 100 frames as an FLC (and as a GIF) into memory and
// reading them back whole.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "app/commands.h"
#include "app/program.h"
#include "files/animations/animation_frames.h"
#include "history/history.h"
#include "machine/frontend/frontend.h"
#include "paint/frame_commands.h"
#include "state/frames.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
// A drawing with runs and detail, a box moved on by frame k.
void paint(uint8_t* pixels, int k) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      pixels[y * 640 + x] = static_cast<uint8_t>(((x / 16) ^ (y / 8)) + (x % 3 == 0 ? y : 0));
  }
  for (int y = 200; y < 260; ++y) std::memset(pixels + y * 640 + 4 * k % 560, 0, 60);
}

// The program in 640 x 480 on the null front end, with a slot of 12 frames
// and its history.
struct Started {
  Started() {
    machine_start_null();
    if (!startup()) std::abort();
    switch_display_mode();
    switch_display_mode();
    history_start(HISTORY_DEFAULT_LIMIT);
    for (int k = 0; k < 12; ++k) {
      if (k > 0) new_frame();
      paint(current_picture().pixels, k);
      history_step();
    }
  }
};

void start() {
  static Started started;
  (void)started;
  frame_state.onion_skin = false;
}

void redraw() {
  draw_panel();
  draw_cursor(panel_colours());
  present();
}

void BM_RedrawMainScreen(benchmark::State& state) {
  start();
  for (auto _ : state) {
    redraw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RedrawMainScreen)->Unit(benchmark::kMicrosecond);

void BM_StepFrameAndRedraw(benchmark::State& state) {
  start();
  for (auto _ : state) {
    next_frame();
    redraw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StepFrameAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_RedrawWithOnionSkin(benchmark::State& state) {
  start();
  frame_state.onion_skin = true;
  for (auto _ : state) {
    redraw();
    benchmark::ClobberMemory();
  }
  frame_state.onion_skin = false;
}
BENCHMARK(BM_RedrawWithOnionSkin)->Unit(benchmark::kMicrosecond);

// 100 frames of 640 x 480: a box moving over a drawing, or noise (no frame
// like the one before: every frame a byte run).
struct Hundred {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<const uint8_t*> pointers;
  explicit Hundred(bool noise) {
    uint32_t seed = 1;
    for (int k = 0; k < 100; ++k) {
      std::vector<uint8_t> p(PICTURE_BYTES);
      if (noise) {
        for (uint8_t& b : p) b = static_cast<uint8_t>((seed = seed * 1664525 + 1013904223) >> 24);
      } else {
        paint(p.data(), k);
      }
      pictures.push_back(std::move(p));
    }
    for (const auto& p : pictures) pointers.push_back(p.data());
  }
  AnimationImage image() const { return AnimationImage{pointers.data(), 100, 640, 480, 100}; }
};

void BM_Write100Frames(benchmark::State& state, bool gif, bool noise) {
  const Hundred frames(noise);
  Palette palette{};
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file;
    file.reserve(size_t{64} << 20);
    ByteOutput out;
    out.memory = &file;
    if (!(gif ? write_gif(out, frames.image(), palette) : write_flc(out, frames.image(), palette))) std::abort();
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK_CAPTURE(BM_Write100Frames, flc_moving_box, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write100Frames, flc_noise, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write100Frames, gif_moving_box, true, false)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// Reading 100 frames of 640 x 480 back, composed: the GIF as the writer
// above makes it, and the FLC.
void BM_Read100Frames(benchmark::State& state, bool gif, bool noise) {
  const Hundred frames(noise);
  Palette palette{};
  std::vector<uint8_t> file;
  ByteOutput out;
  out.memory = &file;
  if (!(gif ? write_gif(out, frames.image(), palette) : write_flc(out, frames.image(), palette))) std::abort();
  for (auto _ : state) {
    ReadFrames read;
    if (gif) {
      FileReader in = make_memory_reader(file.data(), file.size());
      read_gif_frames(in, FrameGeometry{640, 480}, read);
    } else {
      Animation* a = open_animation_from(make_memory_reader(file.data(), file.size()));
      read_flic_frames(*a, FrameGeometry{640, 480}, read);
      close_animation(a);
    }
    if (read.frames.size() != 100) std::abort();
  }
}
BENCHMARK_CAPTURE(BM_Read100Frames, flc_moving_box, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read100Frames, gif_moving_box, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read100Frames, gif_noise, true, true)->Unit(benchmark::kMillisecond);
}  // namespace
