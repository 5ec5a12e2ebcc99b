// Fuzz target: any bytes as an .FLC file, played headless frame by frame into
// the 320 x 200 work buffer (at most MAX_FRAMES frames, so a file that loops
// forever still ends), then once more through play_animation with a short
// time limit.
#include <stdlib.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include "files/animation.h"
#include "input/input.h"
#include "machine/dos_files.h"
#include "machine/frontend.h"
#include "state/workspace.h"
#include "video/display.h"

namespace {
constexpr int MAX_FRAMES = 64;

struct Target {
  std::string host_path;
  char dos_path[1024];
};

Target& target() {
  static Target t = [] {
    machine_start_null();
    if (!init_display(MODE_320x200)) abort();
    start_timer();  // the player's frame times and time limit count its ticks
    char dir[] = "/tmp/fuzzflicXXXXXX";
    Target made;
    if (mkdtemp(dir) == nullptr) abort();
    made.host_path = std::string(dir) + "/fuzz.flc";
    host_to_dos_path(made.host_path.c_str(), made.dos_path, sizeof made.dos_path);
    return made;
  }();
  return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(target().host_path.c_str(), "wb");
  if (f == nullptr) abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  Animation* a = open_animation(target().dos_path);
  if (a == nullptr) return 0;
  for (int k = 0; k < MAX_FRAMES; ++k) {
    if (!play_frame(*a, screen.work_buffer, screen.work_width, screen.work_height)) break;
    present();
  }
  close_animation(a);
  // The player itself, with its frame times bounded by the limit of 20 ticks
  // only when the frames are short; a slow file is left to the loop above.
  Animation* probe = open_animation(target().dos_path);
  bool fast = probe != nullptr && probe->speed <= 2;
  close_animation(probe);
  if (fast) play_animation(target().dos_path, true, 20);
  return 0;
}
