// Shared by the picture-reader fuzz targets: any bytes as a file with the
// target's extension, loaded by load_picture in each of the three display
// geometries, into a slot-sized buffer and into the work buffer itself
// (exactly the display's size).
#pragma once
#include <stdlib.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include "files/picture.h"
#include "machine/dos_files.h"
#include "machine/frontend.h"
#include "state/workspace.h"

struct PictureFuzz {
  std::string host_path;
  char dos_path[1024];
  void (*before_load)();  // e.g. keys for a reader that waits for them
  void (*after_load)();
};

// The temporary file of this target, made once.
inline PictureFuzz make_picture_fuzz(const char* extension, void (*before)() = nullptr,
                                     void (*after)() = nullptr) {
  machine_start_null();
  char dir[] = "/tmp/fuzzpictureXXXXXX";
  if (mkdtemp(dir) == nullptr) abort();
  PictureFuzz made;
  made.host_path = std::string(dir) + "/fuzz" + extension;
  host_to_dos_path(made.host_path.c_str(), made.dos_path, sizeof made.dos_path);
  made.before_load = before;
  made.after_load = after;
  return made;
}

inline void load_fuzzed(const PictureFuzz& target, uint8_t* pixels) {
  if (target.before_load != nullptr) target.before_load();
  char name[1024];
  std::snprintf(name, sizeof name, "%s", target.dos_path);
  Palette palette;
  load_picture(name, pixels, palette);
  if (target.after_load != nullptr) target.after_load();
}

inline int fuzz_picture(const PictureFuzz& target, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(target.host_path.c_str(), "wb");
  if (f == nullptr) abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const int geometries[3][2] = {{320, 200}, {640, 400}, {640, 480}};
  for (const auto& g : geometries) {
    screen.work_width = g[0];
    screen.work_height = g[1];
    screen.work_dwords = g[0] * g[1] / 4;
    screen.clip_left = screen.clip_top = 0;
    screen.clip_right = g[0] - 1;
    screen.clip_bottom = g[1] - 1;
    std::unique_ptr<uint8_t[]> work(new uint8_t[static_cast<size_t>(g[0]) * g[1]]());
    screen.work_area = screen.work_buffer = work.get();
    std::unique_ptr<uint8_t[]> slot(new uint8_t[PICTURE_BYTES]());
    load_fuzzed(target, slot.get());
    load_fuzzed(target, work.get());
    screen.work_area = screen.work_buffer = nullptr;
  }
  return 0;
}
