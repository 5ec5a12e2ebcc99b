// Replacing a file by a finished temporary one.
#include "files/picture/replace_file.h"
#include <cstdio>
#include "machine/dos/dos_files.h"

// Builds a temporary name in the target's own directory, tests the target's read-only attribute
// and swaps the finished file in, deleting that file when the swap fails.
bool temp_name_beside(const char* name, const char* temp_base, char* temp, size_t size) {
  const char* end = name;
  for (const char* c = name; *c != '\0'; ++c) {
    // C:A.PCX keeps C: and a bare A.PCX keeps nothing, leaving temp_base alone.
    if (*c == '\\' || *c == ':') end = c + 1;
  }
  const int n = std::snprintf(temp, size, "%.*s%s", static_cast<int>(end - name), name, temp_base);
  return n > 0 && static_cast<size_t>(n) < size;
}

bool may_replace(const char* name) {
  uint8_t attributes = 0;
  return dos_get_attributes(name, &attributes) != 0 || (attributes & DOS_ATTR_READONLY) == 0;
}

bool replace_file(const char* temp, const char* name) {
  if (dos_replace(temp, name) == 0) return true;
  dos_remove(temp);
  return false;
}
