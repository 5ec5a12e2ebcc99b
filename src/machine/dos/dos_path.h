// DOS paths on the host, shared by the file, directory and search services of
// the machine: drive mapping, the machine's current directory and
// case-insensitive resolution of a DOS path to a host path.  Internal to the
// machine.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct stat;

constexpr size_t HOST_PATH_BYTES = 4096;
constexpr size_t HOST_NAME_BYTES = 256;

// A host path: the drive's host directory (root_length bytes, no trailing
// slash; empty for the host root) followed by "/name" per component.
struct HostPath {
  char text[HOST_PATH_BYTES];
  size_t length;
  size_t root_length;
  bool read_only;  // on a drive the program may only read
};

// Whether the last component must exist or may be created (in lower case,
// or as the user typed it).
enum class Resolve { Existing, Create };

// The host folder of a drive, as a HostPath of no components; false for an
// unmapped drive (dos_drives.cpp).
bool drive_root(char drive, HostPath* out);
// A host path made absolute (from the host's working directory) with "."
// and ".." folded away: "/a/b", or "" for the root.
bool fold_host_path(const char* host_path, std::string* folded);
// The drive whose folder holds the folded host path (C: first) and what
// follows that folder in it ("" or "/a/b"); false when no drive does.
bool drive_of_host_path(const std::string& folded, char* drive, std::string* rest);
// The program's data directory on the host, folded.
bool host_data_directory(std::string* out);
// Whether a host directory holds an entry named `name` in any case.
bool host_folder_holds(const char* directory, const char* name);

// Whether the program may not write the host file whose status is info:
// the host refuses it, or the file has no write permission for anyone (a
// user who may write anything, as root, still keeps off it).
bool host_read_only(const char* host, const struct stat& info);

// The text to hand to the host: "/" for the empty host root.
const char* host_text(const HostPath& path);
bool is_drive_root(const HostPath& path);
// Resolve a DOS path; false when it does not resolve or does not fit.
bool resolve_dos_path(const char* dos_path, Resolve how, HostPath* out);
// Split a search pattern into its directory part (resolved) and its last
// component; false when the directory does not resolve or is unmapped.
bool resolve_search_pattern(const char* pattern, HostPath* directory, char* last, size_t size);
// Whether host_name comes first in byte order among the names of directory
// that equal it ignoring case (and so holds the plain name); from the kept
// listing of the directory.
bool first_of_twins(const HostPath& directory, const char* host_name);
// Every name in directory but "." and "..", in byte order; from the kept
// listing of the directory, so that the aliases and the case twins of one
// start read a folder once.  nullptr when it cannot be read; the names stand
// until the next folder is looked up.
const std::vector<std::string>* listed_host_names(const HostPath& directory);
// ASCII-only case conversion, as DOS does it.
char dos_upper(char c);
char dos_lower(char c);
bool dos_name_equal(const char* a, const char* b);
