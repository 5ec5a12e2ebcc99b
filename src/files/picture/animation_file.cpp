// The animation dispatch beside the picture dispatch: the writer by the
// name's ending, the reader by the file's own type for FLI/FLC and by the
// name for GIF.
#include "files/picture/animation_file.h"
#include <cstdio>
#include <cstring>
#include "files/lookup/lookup.h"
#include "files/picture/picture.h"
#include "machine/dos/dos.h"

namespace {
bool ends_with(const char* name, const char* tail) {
  const size_t n = std::strlen(name), m = std::strlen(tail);
  // The length test must come first, since a name shorter than the tail would put the compare
  // before its start. For A.FLC, n is 5 and m is 4, so the compare begins at index 1.
  return n >= m && std::strcmp(name + n - m, tail) == 0;
}

// Carries the arguments of save_animation through the untyped context pointer. It borrows all
// three, so it must not outlive that call.
struct Saved {
  const char* name;
  const AnimationImage& image;
  const Palette& palette;
};

bool write_saved(DosFile* file, const void* context) {
  const Saved& s = *static_cast<const Saved*>(context);
  ByteOutput out;
  out.file = file;
  // Every ending but .FLC is coded as GIF, so the name should have passed animation_save_name
  // first.
  return ends_with(s.name, ".FLC") ? write_flc(out, s.image, s.palette) : write_gif(out, s.image, s.palette);
}

void tell(const char* name, const ReadResult& r) {
  if (r.status == ReadStatus::read || picture_messages.quiet) return;
  std::fprintf(stderr, "pixorra: %s: %s%s\n", name, r.reason,
               r.status == ReadStatus::partial ? "; the frames so far are kept" : "");
}
}  // namespace

bool animation_save_name(const char* name) { return ends_with(name, ".FLC") || ends_with(name, ".GIF"); }

SaveError save_animation(char* name, const AnimationImage& image, const Palette& palette) {
  const Saved saved{name, image, palette};
  return save_file(name, write_saved, &saved);
}

ReadResult load_frames(const char* name, const FrameGeometry& geometry, ReadFrames& frames) {
  // Emptied before any check, so an early refusal does not leave the frames of a previous load.
  frames = ReadFrames{};
  ReadResult r;
  if (animation_name(name)) {
    Animation* a = open_animation(name);
    if (a == nullptr) return refuse("not an animation");
    r = read_flic_frames(*a, geometry, frames);
    close_animation(a);
  } else if (std::strstr(name, ".GIF") != nullptr) {
    // In this branch a missing file and a refused GIF return without reaching tell, while a partly
    // read GIF goes on to it. The file is closed before the status is looked at, so both outcomes
    // release it.
    DataFile found = open_data_file(name);
    if (found.file == nullptr) return refuse("not found");
    FileReader in = make_reader(found);
    r = read_gif_frames(in, geometry, frames);
    dos_close(found.file);
    if (r.status == ReadStatus::refused) return r;  // a single picture: no message
  } else {
    return refuse("no animation");
  }
  tell(name, r);
  return r;
}
