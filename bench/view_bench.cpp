// Speed of the picture-colour view's table: built once per command (and per
// step of a palette that cycles), from the artwork's palette to a picture's.
#include <benchmark/benchmark.h>
#include <cstdint>
#include "state/view.h"

namespace {

Palette ramp(int a, int b, int c) {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    p.rgb[3 * i] = static_cast<uint8_t>((i * a) % 64);
    p.rgb[3 * i + 1] = static_cast<uint8_t>((i * b) % 64);
    p.rgb[3 * i + 2] = static_cast<uint8_t>((i * c) % 64);
  }
  return p;
}

void BM_BuildViewMap(benchmark::State& state) {
  const Palette artwork = ramp(1, 3, 5), shown = ramp(7, 2, 9);
  ArtworkRole roles[256];
  for (ArtworkRole& r : roles) r = ArtworkRole::colour;
  ViewMap map;
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_view_map(artwork, shown, roles, nullptr, map));
    benchmark::DoNotOptimize(map.index);
  }
}
BENCHMARK(BM_BuildViewMap)->Unit(benchmark::kMicrosecond);

}  // namespace
