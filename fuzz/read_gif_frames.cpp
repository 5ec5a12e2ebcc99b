// Fuzz target: any bytes as an animated GIF, every image composed into
// frames of a 320 x 200 or 640 x 480 display (the input's size picks), and
// the frames brought into the last one's palette.
#include <cstdint>
#include <cstdlib>
#include "files/animations/animation_frames.h"
#include "machine/frontend/frontend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    machine_start_null();
    return true;
  }();
  (void)started;
  FileReader in = make_memory_reader(data, size);
  FrameGeometry g = size % 2 == 0 ? FrameGeometry{320, 200} : FrameGeometry{640, 480};
  ReadFrames frames;
  if (read_gif_frames(in, g, frames).status == ReadStatus::refused) return 0;
  if (frames.frames.empty() || frames.frames.size() > MAX_FRAMES) std::abort();
  map_frames_to(frames, static_cast<int>(frames.frames.size()) - 1, g);
  return 0;
}
