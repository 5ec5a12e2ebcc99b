// Writing a file without losing the one it replaces: the new contents go to a
// temporary file beside it, which takes its place only once complete.
#pragma once
#include <cstddef>

// The temporary name beside name: name's drive and directory part, then
// temp_base; false when it does not fit.
bool temp_name_beside(const char* name, const char* temp_base, char* temp, size_t size);
// Puts the finished temporary file in place of name.  A rename that will not
// replace an existing file gets the old one removed first; if the rename then
// still fails the new contents stay in the temporary file rather than being lost.
void replace_file(const char* temp, const char* name);
