// What the animation readers and writers share: bringing every frame into
// one palette, and the output that can go back to fill in a header.
#include "files/animations/animation_frames.h"
#include <algorithm>
#include <cstring>
#include "machine/dos/dos_files.h"
#include "state/view.h"

// Sends bytes to memory or an open file, lets an earlier stretch be overwritten, and remaps frames
// to one shared palette. Once a file operation fails, ok stays false and later writes and patches
// do nothing.
bool ByteOutput::write(const void* data, size_t n) {
  if (!ok || n == 0) return ok;
  if (memory != nullptr) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    memory->insert(memory->end(), bytes, bytes + n);
  } else {
    ok = write_bytes(file, data, n);
  }
  written += static_cast<long>(n);
  return ok;
}

bool ByteOutput::patch(long at, const void* data, size_t n) {
  if (!ok) return false;
  if (memory != nullptr) {
    // The range must already have been written: this overwrites bytes and never grows the vector.
    std::memcpy(memory->data() + at, data, n);
    return true;
  }
  // Seeks back to the end so that the next write appends.
  ok = dos_seek(file, at, 0) == 0 && write_bytes(file, data, n) && dos_seek(file, 0, 2) == 0;
  return ok;
}

void map_frames_to(ReadFrames& r, int keep, const FrameGeometry& g) {
  const size_t visible = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
  const Palette target = r.palettes[r.palette_of[static_cast<size_t>(keep)]];
  for (size_t p = 0; p < r.palettes.size(); ++p) {
    // Equal colours need no remapping, even under another palette number.
    if (same_palette(r.palettes[p], target)) continue;
    ViewMap map;
    build_view_map(r.palettes[p], target, nullptr, nullptr, map);
    for (size_t f = 0; f < r.frames.size(); ++f) {
      // With palette_of {0, 1, 1} and keep 2, only frame 0 can change.
      if (r.palette_of[f] != p) continue;
      uint8_t* pixels = r.frames[f].get();
      for (size_t i = 0; i < visible; ++i) pixels[i] = map.index[pixels[i]];
    }
  }
  r.palettes.assign(1, target);
  // One palette remains, so every frame must refer to entry 0.
  std::fill(r.palette_of.begin(), r.palette_of.end(), uint16_t{0});
}
