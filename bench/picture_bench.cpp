// Speed of presenting a frame and of the picture decoders: a 640 x 480
// picture saved by the program's own writers and loaded back through the
// dispatch, and the work buffer copied to video memory bank by bank.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "app/commands.h"
#include "app/program.h"
#include "files/picture/picture.h"
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "state/workspace.h"
#include "video/display.h"

namespace {
// The program started in 640 x 480 on the null front end, in a fresh directory.
struct Started {
  std::string directory;
  Started() {
    char pattern[] = "/tmp/pixbenchXXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    directory = pattern;
    char dos[1024];
    host_to_dos_path(directory.c_str(), dos, sizeof dos);
    dos_chdir(dos);
    machine_start_null();
    if (!startup()) std::abort();
    switch_display_mode();
    switch_display_mode();
  }
  ~Started() { std::filesystem::remove_all(directory); }
};

Started& program() {
  static Started started;
  return started;
}

// A picture with runs and detail, as drawings have.
void paint(uint8_t* pixels) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = static_cast<uint8_t>(((x / 16) ^ (y / 8)) + (x % 3 == 0 ? y : 0));
  }
}

void BM_Present640x480(benchmark::State& state) {
  program();
  paint(screen.work_area);
  for (auto _ : state) {
    present();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_Present640x480);

void BM_LoadPicture(benchmark::State& state, const char* file) {
  program();
  std::vector<uint8_t> pixels(PICTURE_BYTES);
  paint(pixels.data());
  Palette palette{};
  char name[64];
  std::snprintf(name, sizeof name, "%s", file);
  save_picture(name, pixels.data(), palette);
  for (auto _ : state) {
    std::snprintf(name, sizeof name, "%s", file);
    benchmark::DoNotOptimize(load_picture(name, pixels.data(), palette));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_LoadPicture, pix, "BENCH.PIX");
BENCHMARK_CAPTURE(BM_LoadPicture, pcx, "BENCH.PCX");
BENCHMARK_CAPTURE(BM_LoadPicture, bmp, "BENCH.BMP");
BENCHMARK_CAPTURE(BM_LoadPicture, raw, "BENCH.PIC");

void BM_SavePix(benchmark::State& state) {
  program();
  std::vector<uint8_t> pixels(PICTURE_BYTES);
  paint(pixels.data());
  Palette palette{};
  char name[64];
  for (auto _ : state) {
    std::snprintf(name, sizeof name, "SAVED.PIX");
    save_picture(name, pixels.data(), palette);
  }
}
BENCHMARK(BM_SavePix);
}  // namespace
