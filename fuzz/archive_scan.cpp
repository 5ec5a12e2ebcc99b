// Fuzz target for the resource-archive scan: the input is written as DATA.ONE
// into a directory of its own, a few names are looked up, and every member
// window handed out must lie inside the archive and read in full.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "files/lookup.h"

namespace {

std::string directory;

void remove_directory() {
  std::remove((directory + "/DATA.ONE").c_str());
  rmdir(directory.c_str());
}

void enter_directory() {
  char pattern[] = "/tmp/pixorra-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  directory = pattern;
  std::atexit(remove_directory);
  setenv("PIXORRA_DATA", directory.c_str(), 1);  // no second set of archives
  char dos[4096];
  host_to_dos_path(directory.c_str(), dos, sizeof dos);
  if (!dos_chdir(dos)) std::abort();
}

void read_window(const DataFile& found, size_t archive_size) {
  DosFile* file = found.file;
  if (file == nullptr) return;
  if (found.member_offset < 0 || found.member_length < 0 ||
      static_cast<size_t>(found.member_offset) + static_cast<size_t>(found.member_length) > archive_size) {
    std::abort();
  }
  if (dos_tell(file) != found.member_offset) std::abort();
  char buffer[4096];
  size_t left = static_cast<size_t>(found.member_length);
  while (left > 0) {
    size_t n = dos_read(buffer, 1, left < sizeof buffer ? left : sizeof buffer, file);
    if (n == 0) std::abort();  // the window promised bytes the file does not have
    left -= n;
  }
  dos_close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (directory.empty()) enter_directory();
  FILE* out = std::fopen((directory + "/DATA.ONE").c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  for (const char* name : {"FSELECT.PIX", "test.mod", "A", "MISSING.PIX"}) {
    read_window(open_archive_member("DATA.ONE", name), size);
  }
  read_window(open_data_file("fselect.pix"), size);
  return 0;
}
