// Members of the resource archives: a 6-byte header ('O', 'O', entry_count),
// then 1032-byte entries of scrambled name, offset and length, scanned in
// file order; the first entry of the name sought wins.
#include <climits>
#include <cstring>
#include "files/lookup/archive_format.h"
#include "files/lookup/file_reader.h"
#include "files/lookup/lookup.h"
#include "machine/dos/dos.h"

namespace {

int32_t little_endian_32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The stored name decoded and lower-cased; false when it has no terminator
// within its field (the entry is damaged).
bool decode_stored_name(const uint8_t* stored, char* name) {
  for (int i = 0; i < ARCHIVE_NAME_BYTES; ++i) {
    if (stored[i] == 0) {
      name[i] = '\0';
      return true;
    }
    uint8_t c = archive_name_byte(stored[i]);
    name[i] = static_cast<char>(dos_tolower(c));
  }
  return false;
}

// The first entry named `wanted` whose window lies inside the archive; an
// entry pointing outside it is no match, whatever its name.
bool find_entry(FileReader& archive, int32_t entry_count, const char* wanted, int32_t* offset, int32_t* length) {
  uint8_t entry[ARCHIVE_ENTRY_BYTES];
  char name[ARCHIVE_NAME_BYTES];
  for (int32_t i = 0; i < entry_count; ++i) {
    if (read_bytes(archive, entry, sizeof entry) != sizeof entry) return false;
    if (!decode_stored_name(entry, name) || name[0] == '\0') return false;
    if (std::strcmp(name, wanted) != 0) continue;
    int32_t o = little_endian_32(entry + ARCHIVE_NAME_BYTES);
    int32_t n = little_endian_32(entry + ARCHIVE_NAME_BYTES + 4);
    if (o < 0 || n < 0 || static_cast<int64_t>(o) + n > archive.length) continue;
    *offset = o;
    *length = n;
    return true;
  }
  return false;
}

}  // namespace

bool find_archive_member(FileReader& archive, const char* name, int32_t* offset, int32_t* length) {
  uint8_t header[ARCHIVE_HEADER_BYTES];
  char wanted[ARCHIVE_NAME_BYTES];
  seek_reader(archive, 0);
  if (read_bytes(archive, header, sizeof header) != sizeof header || header[0] != 'O' || header[1] != 'O' ||
      std::strlen(name) >= sizeof wanted) {
    return false;
  }
  std::strcpy(wanted, name);
  dos_strlwr(wanted);
  int32_t entry_count = little_endian_32(header + 2);
  return entry_count > 0 && find_entry(archive, entry_count, wanted, offset, length);
}

DataFile open_archive_member(const char* archive_name, const char* name) {
  DosFile* archive = dos_open(archive_name, "rb");
  if (archive == nullptr) return {};
  long size = -1;
  if (dos_seek(archive, 0, 2) == 0) size = dos_tell(archive);
  int32_t offset = 0, length = 0;
  bool found = false;
  if (size >= 0 && dos_seek(archive, 0, 0) == 0) {
    FileReader in = make_reader(DataFile{archive, 0, size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size)});
    found = find_archive_member(in, name, &offset, &length) && dos_seek(archive, offset, 0) == 0;
  }
  if (!found) {
    dos_close(archive);
    return {};
  }
  return {archive, offset, length};
}
