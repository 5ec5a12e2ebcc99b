// The machine's own files on host paths (the kept session), as the streams
// the program's readers and writers take.  Internal to the machine.
#pragma once
#include "machine/dos/dos_files.h"

// dos_open's modes, on a host path; nullptr when it cannot be opened.
DosFile* open_host_file(const char* host_path, const char* mode);
// The stream's data written out and on the disk; 0 on success.
int sync_host_file(DosFile* file);
// dos_save_begin on a host path (the settings file).
DosSave* host_save_begin(const char* host_path, SaveLinks links, SaveError* error);
