// Fuzz target for the resource-archive scan: the input, read from memory as
// an archive, is searched for a few names, and every member window found must
// lie inside the archive and read in full.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include "files/lookup/archive_format.h"
#include "files/lookup/file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"FSELECT.PIX", "test.mod", "A", "MISSING.PIX", "fselect.pix"}) {
    FileReader archive = make_memory_reader(data, size);
    int32_t offset = 0, length = 0;
    if (!find_archive_member(archive, name, &offset, &length)) continue;
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > size) std::abort();
    FileReader member = sub_reader(archive, offset, length);
    uint8_t buffer[4096];
    size_t left = static_cast<size_t>(length);
    while (left > 0) {
      size_t n = read_bytes(member, buffer, left < sizeof buffer ? left : sizeof buffer);
      if (n == 0) std::abort();  // the window promised bytes the archive does not have
      left -= n;
    }
  }
  return 0;
}
