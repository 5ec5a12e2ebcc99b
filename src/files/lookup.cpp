// The one way files are opened for reading: the name on disk, then the four
// resource archives in the current directory and in the data directory, then
// a search of the directory tree below the current directory.
#include "files/lookup.h"
#include <climits>
#include <cstdio>
#include <cstring>

int32_t member_offset = 0;
int32_t member_length = 0;

namespace {

constexpr const char* archive_names[] = {"ONLY.ONE", "DATA.ONE", "AUDIO.ONE", "VIDEO.ONE"};

// A file of its own: the window is the whole file; the stream is left at 0.
DosFile* open_whole_file(const char* path) {
  DosFile* file = dos_open(path, "rb");
  if (file == nullptr) return nullptr;
  long length = 0;
  if (dos_seek(file, 0, 2) == 0) length = dos_tell(file);
  if (dos_seek(file, 0, 0) != 0) {
    dos_close(file);
    return nullptr;
  }
  member_offset = 0;
  member_length = length < 0 ? 0 : length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
  return file;
}

bool same_directory(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// The archives of the data directory, unless that is the current directory.
DosFile* open_from_data_directory(const char* name) {
  char data[1024], cwd[1024];
  if (!dos_data_directory(data, sizeof data)) return nullptr;
  if (dos_getcwd(cwd, sizeof cwd) && same_directory(data, cwd)) return nullptr;
  size_t n = std::strlen(data);
  const char* separator = n > 0 && data[n - 1] == '\\' ? "" : "\\";
  for (const char* archive : archive_names) {
    char path[1100];
    if (std::snprintf(path, sizeof path, "%s%s%s", data, separator, archive) >= static_cast<int>(sizeof path)) return nullptr;
    if (DosFile* file = open_archive_member(path, name)) return file;
  }
  return nullptr;
}

}  // namespace

DosFile* open_data_file(const char* name) {
  if (DosFile* file = open_whole_file(name)) return file;
  for (const char* archive : archive_names) {
    if (DosFile* file = open_archive_member(archive, name)) return file;
  }
  if (DosFile* file = open_from_data_directory(name)) return file;
  return open_from_tree(name);
}

DosFile* open_from_tree(const char* name) {
  char path[TREE_NAME_BYTES];
  tree_search_found = false;
  member_offset = 0;
  member_length = 0;
  if (std::strlen(name) >= sizeof path) return nullptr;
  std::strcpy(path, name);
  search_tree(".", path);
  if (DosFile* file = open_whole_file(path)) return file;
  member_offset = 0;
  member_length = 0;
  return nullptr;
}
