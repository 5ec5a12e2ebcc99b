// The host side of the pictures kept between runs.  The kept sessions lie in
// $XDG_STATE_HOME/pixorra/sessions/ (~/.local/state/pixorra/sessions/
// without that variable), one folder for each run that changed something,
// named by the local date and time of its first keep and the process
// (20270104-203133-4711).  A run writes only its own folder: its new session
// goes into a hidden .new-NAME/ beside it and then takes its place whole, so
// that a session that cannot be written completely (a full disk) leaves the
// one kept before as it was, and two programs never mix their sessions.
// While a program writes, drops or counts sessions it holds a lock on
// sessions/ itself.  A session kept by an earlier version in
// pixorra/session/ is listed as the folder "session".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "machine/dos/dos_files.h"

// The kept session folders, in no particular order.
std::vector<std::string> keep_folders();
// The host path of a kept folder, or with "" of sessions/ (to tell the
// user); "" when no home is known.
std::string keep_folder_path(const std::string& folder);
// This run's own folder: "" until it has kept a session.
const std::string& keep_own_folder();
// A file of a kept folder, for reading, with its length; nullptr when there
// is none.
DosFile* keep_open(const std::string& folder, const char* name, long* length);
// The length and digest of a file of a kept folder, or of the new session
// while one is written (folder ""); false when it cannot be read.
bool keep_file_digest(const std::string& folder, const char* name, uint64_t* length, uint64_t* hash);
// When a file of a kept folder last changed, in seconds since 1970; -1
// when it is not there.
int64_t keep_file_time(const std::string& folder, const char* name);

// Takes the lock (making the folders first); false when that fails.
bool keep_lock();
void keep_unlock();
// Under the lock: begins this run's new session in an empty folder.
bool keep_begin();
// A new file of the new session, for writing; nullptr when it cannot be made.
DosFile* keep_create(const char* name);
// Closes a file of the new session once its data are on the disk; false when
// that failed or `written` is false (a write to it failed just before, whose
// errno then tells why).
bool keep_close(DosFile* file, bool written);
// The new session in place of this run's own; false when that failed, and
// the session kept before is then as it was.
bool keep_commit();
// Drops the new session, the sessions kept before staying as they were, and
// says so on standard error.
void keep_abandon();
// Under the lock: removes a kept folder (another run's session that is the
// oldest, or one a newer session repeats).  A folder that is a link to
// another place loses the link only.
bool keep_drop(const std::string& folder);

// One line on standard error: pictures of an earlier run are kept, and how
// to get them back.
void keep_announce();

// The memory the undo history of all slots may take, in bytes:
// $PIXORRA_HISTORY_MIB mebibytes, else the settings file's history_mib line,
// 64 when neither is set or a number.
size_t history_limit_setting();
