// Writing a file without losing the one it replaces: the new contents go to a
// temporary file beside it, which takes its place only once complete.
#pragma once
#include <cstddef>

// The temporary name beside name: name's drive and directory part, then
// temp_base; false when it does not fit.
bool temp_name_beside(const char* name, const char* temp_base, char* temp, size_t size);
// Whether a file may be written under name: false when an existing file of
// that name (or the file a link of that name leads to) is read-only.
bool may_replace(const char* name);
// Puts the finished temporary file in place of name (through a link, in
// place of the file it leads to; keeping that file's permissions); true when
// done.  When it cannot be done the old file stays and the temporary file
// is removed.
bool replace_file(const char* temp, const char* name);
