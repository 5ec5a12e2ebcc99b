// The one way files are opened for reading: the name on disk, then the four
// resource archives in the current directory and in the data directory, then
// a search of the directory tree below the current directory.
#include "files/lookup/lookup.h"
#include <climits>
#include <cstdio>
#include <cstring>
#include "machine/dos/dos.h"

namespace {

constexpr const char* archive_names[] = {"ONLY.ONE", "DATA.ONE", "AUDIO.ONE", "VIDEO.ONE"};

// A file of its own: the window is the whole file; the stream is left at 0.
DataFile open_whole_file(const char* path) {
  DosFile* file = dos_open(path, "rb");
  if (file == nullptr) return {};
  long length = 0;
  if (dos_seek(file, 0, 2) == 0) length = dos_tell(file);
  if (dos_seek(file, 0, 0) != 0) {
    dos_close(file);
    return {};
  }
  return {file, 0, length < 0 ? 0 : length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length)};
}

bool same_directory(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (dos_toupper(static_cast<unsigned char>(*a)) != dos_toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The archives of the data directory, unless that is the current directory.
DataFile open_from_data_directory(const char* name) {
  char data[1024], cwd[1024];
  if (!dos_data_directory(data, sizeof data)) return {};
  if (dos_getcwd(cwd, sizeof cwd) && same_directory(data, cwd)) return {};
  size_t n = std::strlen(data);
  const char* separator = n > 0 && data[n - 1] == '\\' ? "" : "\\";
  for (const char* archive : archive_names) {
    char path[1100];
    if (std::snprintf(path, sizeof path, "%s%s%s", data, separator, archive) >= static_cast<int>(sizeof path)) return {};
    if (DataFile found = open_archive_member(path, name); found.file != nullptr) return found;
  }
  return {};
}

}  // namespace

DataFile open_data_file(const char* name) {
  if (DataFile found = open_whole_file(name); found.file != nullptr) return found;
  for (const char* archive : archive_names) {
    if (DataFile found = open_archive_member(archive, name); found.file != nullptr) return found;
  }
  if (DataFile found = open_from_data_directory(name); found.file != nullptr) return found;
  return open_from_tree(name);
}

DataFile open_from_tree(const char* name) {
  char path[TREE_NAME_BYTES];
  tree_search_found = false;
  if (std::strlen(name) >= sizeof path) return {};
  std::strcpy(path, name);
  if (known_missing(name)) return open_whole_file(path);
  search_tree(".", path);
  if (!tree_search_found) note_missing(name);
  return open_whole_file(path);
}
