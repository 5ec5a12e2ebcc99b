// Animations read whole and written whole: every frame of an FLI, FLC or
// animated GIF into frames laid out for the display, and a slot's frames
// out as an FLC or an animated GIF.  Like the picture readers, the readers
// are pure: bytes in, frames out; no screen, no keys, no hardware palette.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "files/animations/flic.h"
#include "files/lookup/file_reader.h"
#include "files/picture/read_result.h"
#include "state/frames.h"
#include "video/screen.h"

// The frames of an animation: PICTURE_BYTES each, the picture at the top
// left in rows of the display's width.
struct ReadFrames {
  std::vector<FrameBuffer> frames;
  std::vector<Palette> palettes;     // the palettes the frames show in
  std::vector<uint16_t> palette_of;  // for each frame, its palette in `palettes`
  int delay_ms = DEFAULT_FRAME_DELAY_MS;
  bool cut = false;  // the file holds more than MAX_FRAMES frames: the first ones only
};
// The display the frames are laid out for, and what the frames start from
// (an FLI/FLC's first frame may draw on what is there).
struct FrameGeometry {
  int width, height;               // the display: rows of width bytes
  const uint8_t* start = nullptr;  // width x height bytes; nullptr: zeros
  Palette start_palette = {};
};

// Every frame of an opened FLI/FLC, as the player shows them, at most
// MAX_FRAMES; the delay is the file's speed in milliseconds.  A frame that
// cannot be read ends them (partial); none at all is a refusal.
ReadResult read_flic_frames(Animation& animation, const FrameGeometry& geometry, ReadFrames& out);
// Every image of a GIF composed as a browser shows them: each over the
// ones before at its offset, its transparent pixels leaving what is under
// them, and after it the area it covered left, cleared to the background
// or put back as it was, as its disposal says.  The frames come in the
// palette of the last one (nearest colours for the others); the background
// is the first image's transparent index, else 0.  The delay is the first
// image's.  Refused when the file holds fewer than two images (the
// single-picture reader takes those).
ReadResult read_gif_frames(FileReader& in, const FrameGeometry& geometry, ReadFrames& out);
inline bool same_palette(const Palette& a, const Palette& b) { return std::memcmp(a.rgb, b.rgb, sizeof a.rgb) == 0; }
// Every frame shown in the palette of frame `keep` (the frames of another
// palette get its nearest colours), which becomes the only one.
void map_frames_to(ReadFrames& frames, int keep, const FrameGeometry& geometry);

// A slot's frames as the writers take them: `count` pictures of width x
// height (rows of width bytes) and one palette.
struct AnimationImage {
  const uint8_t* const* frames;
  int count;
  int width, height;
  int delay_ms;
};

// Where a writer's bytes go: an open file, or memory.
struct ByteOutput {
  DosFile* file = nullptr;
  std::vector<uint8_t>* memory = nullptr;
  bool ok = true;
  long written = 0;
  bool write(const void* data, size_t n);
  // Writes n bytes again at an earlier position, then goes on at the end.
  bool patch(long at, const void* data, size_t n);
};

// An FLC: the first frame whole (its colours as a 256-level palette chunk,
// then a byte run), every next one as a word delta from the one before (a
// byte run where that is shorter, no chunk where nothing changed), and the
// ring frame from the last back to the first; the speed is the delay in
// milliseconds.  true when every byte was written.
bool write_flc(ByteOutput& out, const AnimationImage& image, const Palette& palette);
// An animated GIF: one global palette, each frame over the one before (the
// first whole, then the rectangle that changed), the delay in hundredths of
// a second, looping for ever.  A single frame is a plain GIF picture.
bool write_gif(ByteOutput& out, const AnimationImage& image, const Palette& palette);
