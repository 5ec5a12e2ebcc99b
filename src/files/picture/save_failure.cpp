// The words for each reason a save fails.
#include "files/picture/save_failure.h"
#include <cstdio>
#include <string>
#include "machine/dos/printable.h"

namespace {
// Turns a SaveError into fixed words through one table, which serves the panel notice, the reason
// text and the line on standard error. The lookup hands out pointers into that constant table, so
// callers must not free the strings. An error without a row takes the last row's words, while
// SaveError::none gives null, which the two getters pass on and the printing function takes as
// nothing to say.
struct Words {
  SaveError error;
  // FOLDER READ-ONLY and READ-ONLY FORMAT, with their prefix, already take all 27.
  const char* notice;  // at most 27 characters: the panel's name line
  const char* reason;
};

const Words WORDS[] = {
    {SaveError::no_drive, "NOT SAVED: NO SUCH DRIVE", "the drive is not mapped"},
    {SaveError::no_folder, "NOT SAVED: NO SUCH FOLDER", "the folder does not exist"},
    {SaveError::folder_read_only, "NOT SAVED: FOLDER READ-ONLY", "the folder may not be written"},
    {SaveError::disk_read_only, "NOT SAVED: DISK READ-ONLY", "the disk is read-only"},
    {SaveError::file_read_only, "NOT SAVED: FILE READ-ONLY", "the file is read-only"},
    {SaveError::not_a_file, "NOT SAVED: NOT A FILE", "a folder or a special file has that name"},
    {SaveError::broken_link, "NOT SAVED: BROKEN LINK", "the link of that name leads nowhere"},
    {SaveError::disk_full, "NOT SAVED: DISK FULL", "the disk is full"},
    {SaveError::too_big, "NOT SAVED: FILE TOO BIG", "the file would pass the file-size limit"},
    {SaveError::bad_name, "NOT SAVED: BAD NAME", "the name is not one the disk takes"},
    {SaveError::unwritten_format, "NOT SAVED: READ-ONLY FORMAT",
     "that format is read, not written: save as PIX, PCX, BMP, PNG, GIF or FLC"},
    {SaveError::failed, "NOT SAVED: WRITE ERROR", "the disk would not take it"},
};

const Words* words_of(SaveError error) {
  for (const Words& w : WORDS) {
    if (w.error == error) return &w;
  }
  // The fallback is whatever row stands last, so SaveError::failed has to stay at the end of
  // WORDS.
  return error == SaveError::none ? nullptr : &WORDS[sizeof WORDS / sizeof WORDS[0] - 1];
}
}  // namespace

const char* save_notice(SaveError error) {
  const Words* w = words_of(error);
  return w != nullptr ? w->notice : nullptr;
}

const char* save_reason(SaveError error) {
  const Words* w = words_of(error);
  return w != nullptr ? w->reason : nullptr;
}

void tell_save_failure(const char* dos_name, SaveError error) {
  const Words* w = words_of(error);
  if (w == nullptr) return;
  std::string name = printable(dos_name);
  // The host path of the file, or of its folder when the file is not there.
  const std::string text = dos_name;
  const size_t slash = text.find_last_of("\\:");
  const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash + 1);
  char host[1024];
  // When neither lookup succeeds, the line carries the DOS name alone.
  if (dos_host_path(dos_name, host, sizeof host)) {
    name += " (" + printable(host) + ")";
  } else if (dos_host_path(folder.c_str(), host, sizeof host)) {
    name += " (in " + printable(host) + ")";
  }
  std::fprintf(stderr, "pixorra: %s: not saved: %s\n", name.c_str(), w->reason);
}
