// DOS paths on the host, shared by the file, directory and search services of
// the machine: drive mapping, the machine's current directory and
// case-insensitive resolution of a DOS path to a host path.  Internal to the
// machine.
#pragma once
#include <cstddef>

constexpr size_t HOST_PATH_BYTES = 4096;
constexpr size_t HOST_NAME_BYTES = 256;

// A host path: the drive's host directory (root_length bytes, no trailing
// slash; empty for the host root) followed by "/name" per component.
struct HostPath {
  char text[HOST_PATH_BYTES];
  size_t length;
  size_t root_length;
};

// Whether the last component must exist or may be created in lower case.
enum class Resolve { Existing, Create };

// The text to hand to the host: "/" for the empty host root.
const char* host_text(const HostPath& path);
bool is_drive_root(const HostPath& path);
// Resolve a DOS path; false when it does not resolve or does not fit.
bool resolve_dos_path(const char* dos_path, Resolve how, HostPath* out);
// Split a search pattern into its directory part (resolved) and its last
// component; false when the directory does not resolve or is unmapped.
bool resolve_search_pattern(const char* pattern, HostPath* directory, char* last, size_t size);
// Back to the power-on current directory: the host's working directory.
void reset_current_directory();
// ASCII-only case conversion, as DOS does it.
char dos_upper(char c);
char dos_lower(char c);
bool dos_name_equal(const char* a, const char* b);
