// Fuzz target: any bytes as an existing block-list file, to which
// write_block_list adds one rectangle (reading the old entries first).
#include <stdlib.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include "export/block_list.h"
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
    char dir[] = "/tmp/fuzzlistXXXXXX";
    Target made;
    if (mkdtemp(dir) == nullptr) abort();
    made.host_path = std::string(dir) + "/blocks.txt";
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
  const BlockRect rect = {1, 2, 30, 40};
  write_block_list(target().dos_path, "PICTURE.PIX", &rect, 1);
  return 0;
}
