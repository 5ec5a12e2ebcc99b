// Fuzz target: frames made from the input (a size and a count from its
// first bytes, then the first frame's pixels, then runs changed from one
// frame to the next), written as an FLC and as a GIF into memory and read
// back by the program's own readers: every frame must come back as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "files/animations/animation_frames.h"
#include "machine/frontend/frontend.h"

namespace {
struct Input {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
};

void same_or_abort(const std::vector<std::vector<uint8_t>>& frames, const ReadFrames& read, int width, int height) {
  if (read.frames.size() != frames.size()) std::abort();
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t k = 0; k < frames.size(); ++k) {
    if (std::memcmp(read.frames[k].get(), frames[k].data(), n) != 0) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    machine_start_null();
    return true;
  }();
  (void)started;
  Input in{data, size};
  const int width = 1 + in.next() % 96, height = 1 + in.next() % 64, count = 1 + in.next() % 6;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<std::vector<uint8_t>> frames(1, std::vector<uint8_t>(n));
  for (uint8_t& p : frames[0]) p = in.next();
  for (int k = 1; k < count; ++k) {
    std::vector<uint8_t> f = frames.back();
    for (int runs = in.next() % 8; runs > 0; --runs) {
      const size_t at = (static_cast<size_t>(in.next()) << 8 | in.next()) % n;
      const size_t length = std::min<size_t>(in.next(), n - at);
      const uint8_t value = in.next();
      const bool copied = value % 2 == 0;
      for (size_t i = 0; i < length; ++i) f[at + i] = copied ? in.next() : value;
    }
    frames.push_back(f);
  }
  std::vector<const uint8_t*> pointers;
  for (const std::vector<uint8_t>& f : frames) pointers.push_back(f.data());
  const AnimationImage image{pointers.data(), count, width, height, 1 + in.next() * 10};
  Palette palette;
  for (uint8_t& c : palette.rgb) c = in.next() & 63;

  std::vector<uint8_t> flc;
  ByteOutput out;
  out.memory = &flc;
  if (!write_flc(out, image, palette)) std::abort();
  Animation* a = open_animation_from(make_memory_reader(flc.data(), flc.size()));
  if (a == nullptr) std::abort();
  ReadFrames read;
  if (read_flic_frames(*a, FrameGeometry{width, height}, read).status != ReadStatus::read) std::abort();
  close_animation(a);
  same_or_abort(frames, read, width, height);
  if (std::memcmp(read.palettes.back().rgb, palette.rgb, sizeof palette.rgb) != 0) std::abort();

  if (count < 2) return 0;  // one frame is a plain GIF picture, another reader's
  std::vector<uint8_t> gif;
  ByteOutput gif_out;
  gif_out.memory = &gif;
  if (!write_gif(gif_out, image, palette)) std::abort();
  FileReader gif_in = make_memory_reader(gif.data(), gif.size());
  FrameGeometry g{width, height};
  g.start_palette = palette;
  if (read_gif_frames(gif_in, g, read).status != ReadStatus::read) std::abort();
  same_or_abort(frames, read, width, height);
  return 0;
}
