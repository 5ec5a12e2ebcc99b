// The host side of the pictures kept between runs: the kept session lies in
// $XDG_STATE_HOME/pixorra/session/ (~/.local/state/pixorra/session/ without
// that variable).  A new session is written into session.new/ beside it and
// then takes its place whole, so that a session that cannot be written
// completely (a full disk) leaves the one kept before as it was.
#pragma once
#include <cstddef>
#include "machine/dos/dos_files.h"

// Begins a new session in an empty session.new/; false when it cannot be made.
bool keep_begin();
// A new file of the new session, for writing; nullptr when it cannot be made.
DosFile* keep_create(const char* name);
// Closes a file of the new session once its data are on the disk; false when
// that failed or `written` is false (a write to it failed just before, whose
// errno then tells why).
bool keep_close(DosFile* file, bool written);
// The new session in place of the kept one; false when that failed, and the
// kept one is then as it was.
bool keep_commit();
// Drops the new session, the kept one staying as it was, and says so on
// standard error.
void keep_abandon();

// A file of the kept session, for reading, with its length; nullptr when
// there is none.
DosFile* keep_open(const char* name, long* length);
bool keep_exists();
// One line on standard error: a kept session from an earlier run, and how
// to get it back.
void keep_announce();
// One line on standard error: there is no kept session to start with.
void keep_report_missing();

// The memory the undo history of all slots may take, in bytes:
// $PIXORRA_HISTORY_MIB mebibytes, else the settings file's history_mib line,
// 64 when neither is set or a number.
size_t history_limit_setting();
