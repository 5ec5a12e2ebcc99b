// Every frame of an FLI/FLC read into frames of their own: each is decoded
// over a copy of the one before, as the player draws it over the screen,
// and the palette it shows is the one before with the frame's colours.
#include <algorithm>
#include <cstring>
#include "files/animations/animation_frames.h"

namespace {
// FLI speeds are 1/70 s, FLC speeds milliseconds; 0 plays as fast as it
// decodes, which a slot shows at the shortest delay.
int delay_of(const Animation& a, uint32_t flc_milliseconds, bool flc) {
  const uint64_t ms = flc ? flc_milliseconds : (uint64_t{a.speed} * 1000 + 35) / 70;
  return static_cast<int>(std::clamp<uint64_t>(ms, 1, MAX_FRAME_DELAY_MS));
}
}  // namespace

ReadResult read_flic_frames(Animation& a, const FrameGeometry& g, ReadFrames& out) {
  out = ReadFrames{};
  const size_t visible = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
  // The header again for the speed as the file gives it (the record keeps
  // it in 1/70 s); the stream then goes back to the first frame.
  uint8_t header[FLIC_HEADER_BYTES] = {};
  const long first = a.first_frame;
  seek_reader(a.stream, 0);
  read_bytes(a.stream, header, sizeof header);
  seek_reader(a.stream, first);
  const bool flc = (header[4] | header[5] << 8) == FLC_TYPE;
  const uint32_t ms =
      static_cast<uint32_t>(header[16] | header[17] << 8 | header[18] << 16) | static_cast<uint32_t>(header[19]) << 24;
  out.delay_ms = delay_of(a, ms, flc);
  out.cut = a.frames > MAX_FRAMES;

  std::vector<uint8_t> canvas(PICTURE_BYTES, 0);
  if (g.start != nullptr) std::memcpy(canvas.data(), g.start, visible);
  Palette palette = g.start_palette;
  out.palettes.push_back(palette);
  const int wanted = std::min<int>(a.frames, MAX_FRAMES);
  ReadResult r;
  for (int f = 0; f < wanted; ++f) {
    if (!play_frame(a, canvas.data(), g.width, g.height)) {
      r = partial("damaged animation: frame %d of %d cannot be read", f + 1, int{a.frames});
      break;
    }
    for (int i = 0; i < 256; ++i) {
      if (a.colours.changed[i]) std::memcpy(palette.rgb + 3 * i, a.colours.rgb + 3 * i, 3);
    }
    if (!same_palette(palette, out.palettes.back())) out.palettes.push_back(palette);
    FrameBuffer frame = new_frame_buffer();
    if (frame == nullptr) {
      r = partial("not enough memory for frame %d of %d", f + 1, int{a.frames});
      break;
    }
    std::memcpy(frame.get(), canvas.data(), visible);
    out.frames.push_back(std::move(frame));
    out.palette_of.push_back(static_cast<uint16_t>(out.palettes.size() - 1));
  }
  if (out.frames.empty()) return refuse("%s", r.reason[0] != '\0' ? r.reason : "no frame to read");
  return r;
}
