// Fuzz target: any bytes as an existing block-list file, to which
// write_block_list adds one rectangle (reading the old entries first).  The
// list is a file by nature (written beside itself and renamed over), so it
// lives in one directory of this process (in /dev/shm when there is one),
// removed again at exit.
#include "export/block_list.h"
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"

namespace {
// Plain arrays, so that they outlive the exit handler that removes the files.
char directory[1024], host_path[1100], aside_path[1100], dos_path[1200];

void remove_files() {
  std::remove(host_path);
  std::remove(aside_path);
  rmdir(directory);
}

void start_once() {
  if (directory[0] != '\0') return;
  machine_start_null();
  // Memory-backed /dev/shm where there is one: a disk would set the pace.
  const char* base = std::getenv("TMPDIR");
  if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  std::snprintf(directory, sizeof directory, "%s/fuzzlistXXXXXX", base != nullptr && *base != '\0' ? base : "/tmp");
  if (mkdtemp(directory) == nullptr) std::abort();
  std::snprintf(host_path, sizeof host_path, "%s/blocks.txt", directory);
  std::snprintf(aside_path, sizeof aside_path, "%s/txt.$$$", directory);
  host_to_dos_path(host_path, dos_path, sizeof dos_path);
  std::atexit(remove_files);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start_once();
  FILE* f = std::fopen(host_path, "wb");
  if (f == nullptr) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const BlockRect rect = {1, 2, 30, 40};
  write_block_list(dos_path, "PICTURE.PIX", &rect, 1);
  return 0;
}
