// DOS file services of the emulated PC: buffered binary files on DOS paths
// (drive letter, backslashes, any case), the current directory and directory
// search.  Drive C: is the host's root; lookups are case-insensitive
// component by component; an existing file keeps its host name, a new one is
// created in lower case, or as the user typed it (dos_name_as_typed).  A host name that is no 8.3 name once upper-cased
// has an 8.3 alias (sunset_gradient.pcx is SUNSET~1.PCX, numbered in the
// byte order of the names in its directory): the search lists the alias, and
// every path component may be given by it.
#pragma once
#include <cstddef>
#include <cstdint>

struct DosFile;  // an open stream, like the run-time library's FILE

// A write past the file-size limit (ulimit -f) would end the process with
// SIGXFSZ; from the first call on it is a failed write (EFBIG), like a full
// disk.  Every open for writing calls it; so does a library that writes a
// file of its own.
void ignore_file_size_signal();

// fopen with "rb", "wb", "r+b" or "ab" (also "w+b", "a+b", and "wbx" for a
// new file only, which is never one or a link already there); nullptr when it
// cannot be opened.  Only ordinary files open; a directory never does.
DosFile* dos_open(const char* path, const char* mode);
size_t dos_read(void* buffer, size_t size, size_t count, DosFile* file);
size_t dos_write(const void* buffer, size_t size, size_t count, DosFile* file);
// whence: 0 from the start, 1 from the current position, 2 from the end.  0 on success.
int dos_seek(DosFile* file, long offset, int whence);
long dos_tell(DosFile* file);
int dos_close(DosFile* file);
// 0 on success.
int dos_remove(const char* path);

// Saving a file whole: the new contents go into a temporary file of the
// program's own, made new beside the file they replace under a name unique
// to the save (hidden, .pixorra-XXXXXXXXXX.tmp), opened exclusively and
// never through a link; once written and on the disk it is renamed over the
// file, so that a reader never sees half a file and a failed save leaves
// the old one as it was.  A file replaced keeps its permission bits (and its
// owner where the host allows).  Only the save's own temporary is ever
// removed.
enum class SaveError : uint8_t {
  none,
  no_drive,          // the path's drive is not mapped
  no_folder,         // the folder does not exist
  folder_read_only,  // the folder may not be written
  disk_read_only,    // a read-only drive or file system
  file_read_only,    // the file itself has no write permission
  not_a_file,        // a folder, FIFO or device has the name
  broken_link,       // a link under the name leads nowhere
  disk_full,
  too_big,   // past the file-size limit (ulimit -f)
  bad_name,  // a name the host does not take
  failed,    // any other failure of the host
  // A picture name whose format is only read (A.TGA): the picture files'
  // own refusal, before anything is written.
  unwritten_format,
};
// A link under the name saved to: its file replaced (the link stays), or
// the link itself replaced by the file (TMP.PIX, in its fixed place).
enum class SaveLinks : uint8_t { follow, replace };
struct DosSave;
// Begins a save of the file `path` names; nullptr, with the reason in
// *error, when it cannot be made (nothing is changed then).
DosSave* dos_save_begin(const char* path, SaveLinks links, SaveError* error);
// The temporary file to write into.
DosFile* dos_save_file(DosSave* save);
// Ends the save: with `written` (every write succeeded) its file takes the
// place of the old one; otherwise, or when that fails, the temporary is
// removed and the old file stays.  What went wrong, none when saved.  The
// save is freed.
SaveError dos_save_finish(DosSave* save, bool written);
// The DOS attributes of a file or directory (int 21h, AX = 4300h), links
// followed; 0 when it exists.
int dos_get_attributes(const char* path, uint8_t* attributes);
// How many files the program has created, replaced, renamed or removed so
// far: a search that found nothing stays true while this number stands.
uint64_t dos_change_count();

// The current directory as a DOS path without a trailing backslash
// ("C:\HOME\ANN"; a root is "C:\"); false when it does not fit.  It is the
// machine's own (initially the host's working directory); changing it to a
// directory on another drive also makes that drive the current one.
bool dos_getcwd(char* buffer, size_t size);
bool dos_chdir(const char* path);

// Directory search (int 21h, AH = 4Eh / 4Fh).
enum : uint8_t {
  DOS_ATTR_READONLY = 0x01,
  DOS_ATTR_HIDDEN = 0x02,
  DOS_ATTR_SYSTEM = 0x04,
  DOS_ATTR_VOLUME = 0x08,
  DOS_ATTR_DIRECTORY = 0x10,
  DOS_ATTR_ARCHIVE = 0x20,
};
struct DosFindData {
  char name[13];        // the 8.3 name, upper case
  char long_name[256];  // the host's own name when name is its alias, else empty
  uint8_t attributes;
  uint32_t size;
  void* search;     // the machine's own state of this search
};
// 0 when an entry was found; find-next continues the same search.  A search
// ends (and frees its state) when either returns non-zero, or by dos_find_close.
int dos_find_first(const char* pattern, uint8_t attribute_mask, DosFindData* data);
int dos_find_next(DosFindData* data);
void dos_find_close(DosFindData* data);

// Host path to the DOS form the program sees: a path with a directory part
// becomes absolute (pics/a.pcx in /home/ann gives C:\HOME\ANN\PICS\A.PCX); a
// bare name stays bare (A.PCX).  Every component that exists becomes its 8.3
// name or alias (My Pictures/sunset_gradient.pcx gives ...\MYPICT~1\SUNSET~1.PCX);
// one that does not is shortened to 8.3 as DOS does (new_picture.pcx gives
// NEW_PICT.PCX).  False (and an empty buffer) for a path that lies on no
// drive, as outside the folder PIXORRA_DRIVE_C confines the program to.
bool host_to_dos_path(const char* host_path, char* buffer, size_t size);

// The host path of the file or directory a DOS path names, to tell the user
// which of their files is meant; false when it names none.
bool dos_host_path(const char* dos_path, char* buffer, size_t size);
// The 8.3 name the directory search lists for the last component of a DOS
// path: its own name or its alias when the entry exists (a long name typed
// in full gives its alias), else the 8.3 form DOS makes of a new name.
// False when the path ends in no name or the name does not fit.
bool dos_short_name(const char* dos_path, char* buffer, size_t size);

// The last component of a DOS path is a name the user typed (any case,
// spaces kept): a file created under it in that directory, in any case,
// takes it on the host as typed, where a name the program made is created
// in lower case.  The directory part may be relative; a drive letter is
// enough for the current directory of that drive.  False when the
// directory does not resolve or the name is empty.
bool dos_name_as_typed(const char* dos_path);

// The program's data directory in DOS form: $PIXORRA_DATA when set, else the
// executable's directory when it holds DATA.ONE, else <that>/../share/pixorra.
// While PIXORRA_DRIVE_C confines the program, a data directory outside it is
// the read-only drive Z:.  False when it cannot be found out or does not fit.
bool dos_data_directory(char* buffer, size_t size);

// Whether a drive letter names a drive (int 21h, AX = 4408h answers for
// it): C:, a drive a setting maps, and Z: while C: is confined to a folder.
bool dos_drive_exists(char drive);

// Before the program starts: false, with a line on standard error, when
// PIXORRA_DRIVE_C is set but names no folder.
bool dos_check_drives();
// A line on standard error naming the folders looked in when DATA.ONE is
// neither in the current directory nor in the data directory.
void dos_report_missing_data();

// Which host file or directory a DOS path names (links followed), so that a
// walk over the tree can tell a directory it has already been in.
struct DosFileIdentity {
  uint64_t device;
  uint64_t inode;
};
bool dos_file_identity(const char* path, DosFileIdentity* identity);
