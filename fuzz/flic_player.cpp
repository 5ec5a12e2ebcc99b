// Fuzz target: any bytes as an FLI/FLC animation read from memory, played
// headless frame by frame into the 320 x 200 work buffer (at most MAX_FRAMES
// frames, so a file that loops forever still ends), then once more through
// the player with a short time limit.
#include <cstdint>
#include <cstdlib>
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "show/animation_player.h"
#include "state/workspace.h"
#include "video/display.h"

namespace {
constexpr int MAX_FRAMES = 64;

void start_once() {
  static const bool started = [] {
    machine_start_null();
    if (!init_display(MODE_320x200)) std::abort();
    start_timer();  // the frame times are counted in its ticks (of the machine's virtual time)
    return true;
  }();
  (void)started;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start_once();
  Animation* a = open_animation_from(make_memory_reader(data, size));
  if (a == nullptr) return 0;
  for (int k = 0; k < MAX_FRAMES; ++k) {
    if (!play_frame(*a, screen.work_buffer, screen.work_width, screen.work_height)) break;
    present();
  }
  // The player itself, with its frame times bounded by the limit of 20 ticks
  // only when the frames are short; a slow file is left to the loop above.
  bool fast = a->speed <= 2;
  close_animation(a);
  if (fast) play_opened_animation(open_animation_from(make_memory_reader(data, size)), true, 20);
  return 0;
}
