// The one way files are opened for reading: on disk, inside one of the four
// resource archives, or by searching the directory tree.
#pragma once
#include <cstdint>
#include "machine/dos_files.h"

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

// The size of the name buffer of search_tree.
constexpr int TREE_NAME_BYTES = 1024;

// The name on disk, else in ONLY.ONE, DATA.ONE, AUDIO.ONE, VIDEO.ONE (current
// directory, then the data directory), else below the current directory.
DataFile open_data_file(const char* name);
// The archive stream positioned at the member whose name equals `name`
// ignoring case; no stream when the archive or the member is not there.
DataFile open_archive_member(const char* archive_name, const char* name);
// The file found by search_tree from "."; no stream when there is none.
DataFile open_from_tree(const char* name);
// Depth first below `directory`; on success the name buffer (TREE_NAME_BYTES)
// holds the path it was found under, in lower case, and tree_search_found is
// set.  Every host directory is visited at most once and the depth is bounded.
void search_tree(const char* directory, char* name);
