// Fuzz target: any bytes as a .PCX file, loaded by load_picture in each of the
// three display geometries, into a slot-sized buffer and into a work buffer
// of exactly the display's size.
#include <stdlib.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include "app/workspace.h"
#include "files/picture.h"
#include "machine/dos_files.h"
#include "machine/frontend.h"

namespace {
struct Target {
  std::string host_path;
  char dos_path[1024];
};

Target& target() {
  static Target t = [] {
    machine_start_null();
    char dir[] = "/tmp/fuzzpcxXXXXXX";
    Target made;
    if (mkdtemp(dir) == nullptr) abort();
    made.host_path = std::string(dir) + "/fuzz.pcx";
    host_to_dos_path(made.host_path.c_str(), made.dos_path, sizeof made.dos_path);
    return made;
  }();
  return t;
}

void load_into(uint8_t* pixels) {
  char name[1024];
  std::snprintf(name, sizeof name, "%s", target().dos_path);
  Palette palette;
  load_picture(name, pixels, palette);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(target().host_path.c_str(), "wb");
  if (f == nullptr) abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const int geometries[3][2] = {{320, 200}, {640, 400}, {640, 480}};
  for (const auto& g : geometries) {
    screen.work_width = g[0];
    screen.work_height = g[1];
    screen.work_dwords = g[0] * g[1] / 4;
    screen.work_area = screen.work_buffer = nullptr;
    std::unique_ptr<uint8_t[]> slot(new uint8_t[PICTURE_BYTES]());
    load_into(slot.get());
    std::unique_ptr<uint8_t[]> work(new uint8_t[static_cast<size_t>(g[0]) * g[1]]());
    screen.work_area = screen.work_buffer = work.get();
    load_into(work.get());
    screen.work_area = screen.work_buffer = nullptr;
  }
  return 0;
}
