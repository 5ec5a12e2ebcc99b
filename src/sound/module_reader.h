// The music library's file access over a looked-up stream: positions are
// within the member, so a module loads from inside an archive as from a file
// of its own, and nothing is read past the member's end.
#pragma once
#include <mikmod.h>
#include "machine/dos/dos_files.h"

struct ModuleReader {
  MREADER core;  // first, so the library's MREADER* is this record
  DosFile* file;
  long start;   // member_offset of the lookup
  long length;  // member_length of the lookup
};

// A reader over an open stream whose member lies at start, length bytes.
void attach_module_reader(ModuleReader& reader, DosFile* file, long start, long length);
// Looks the name up with open_data_file and attaches to it; false when not found.
bool open_module_reader(ModuleReader& reader, const char* name);
// Closes the stream.
void close_module_reader(ModuleReader& reader);
