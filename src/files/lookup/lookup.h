// The one way files are opened for reading: on disk, inside one of the four
// resource archives, or by searching the directory tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include "machine/dos/dos_files.h"

// A looked-up file: the open stream (nullptr when nothing was found) and
// where the file's data lie within it: 0 and the file's length for a file of
// its own, the entry's window for an archive member.
struct DataFile {
  DosFile* file = nullptr;
  int32_t member_offset = 0;
  int32_t member_length = 0;
};
// Set by search_tree when it has found the name.
extern bool tree_search_found;

// Names the tree search from the current directory did not find, so that a
// lookup does not search the whole tree again for them.  They stand until
// the current directory changes or the program writes, renames or removes
// a file (dos_change_count).
struct TreeMisses {
  std::set<std::string> names;  // lower case
  uint64_t device = 0, inode = 0, changes = 0;
};
extern TreeMisses tree_misses;
constexpr size_t MAX_TREE_MISSES = 1024;

// The size of the name buffer of search_tree.
constexpr int TREE_NAME_BYTES = 1024;

// The name on disk, else in ONLY.ONE, DATA.ONE, AUDIO.ONE, VIDEO.ONE (current
// directory, then the data directory), else below the current directory.
DataFile open_data_file(const char* name);
// The archive stream positioned at the member whose name equals `name`
// ignoring case; no stream when the archive or the member is not there.
DataFile open_archive_member(const char* archive_name, const char* name);
// The file found by search_tree from "."; no stream when there is none.  A
// name the search has missed is not searched for again (known_missing).
DataFile open_from_tree(const char* name);
// Depth first below `directory`; on success the name buffer (TREE_NAME_BYTES)
// holds the path it was found under, in lower case, and tree_search_found is
// set.  Every host directory is visited at most once; the depth, the number
// of directories and the number of entries are bounded.
void search_tree(const char* directory, char* name);
// Whether the tree search from the current directory has missed the name
// already; and noting that it has.
bool known_missing(const char* name);
void note_missing(const char* name);
