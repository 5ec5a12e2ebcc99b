// The kept sessions on the host.  A new session's files are flushed to the
// disk one by one, then its folder is exchanged with the run's own in a
// single rename (RENAME_EXCHANGE), so that at every moment one complete
// session lies under the run's name.  A file system without the exchange
// gets two renames, and a reader then also looks in .old-NAME/, the one
// place a session can be between them.  The lock is a flock on sessions/,
// which every writer holds from before it counts the sessions until its own
// is in place.
#include "machine/host/keep.h"
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include "machine/dos/host_files.h"
#include "machine/dos/printable.h"
#include "machine/host/digest.h"
#include "machine/host/settings.h"
#include "machine/pc/records.h"

namespace {
namespace fs = std::filesystem;

constexpr char LEGACY[] = "session";
constexpr char LEGACY_OLD[] = "session.old";
constexpr char NEW_PREFIX[] = ".new-";
constexpr char OLD_PREFIX[] = ".old-";

struct KeepState {
  int lock = -1;      // sessions/ opened and locked
  int error = 0;      // the first failure of the session being written
  std::string own;    // this run's folder name
  std::string fresh;  // the new session's folder while it is written
  std::string place;  // where it goes: the own folder, or the place its link leads to
};
PIXORRA_RECORD(the_machine, KeepState, keeping);

std::string state_home() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home != nullptr && home[0] == '/' ? std::string(home) + "/.local/state" : std::string();
}

// .../pixorra, as the environment says now; "" when no home is known.
std::string base_dir() {
  const std::string home = state_home();
  return home.empty() ? home : home + "/pixorra";
}

std::string sessions_dir() {
  const std::string base = base_dir();
  return base.empty() ? base : base + "/sessions";
}

void note_error() {
  if (keeping.error == 0) keeping.error = errno != 0 ? errno : EIO;
}

bool is_directory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_link(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Every missing directory of the path, private to the user; links to
// directories on the way are followed.
bool make_directories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return is_directory(path);
  }
}

bool sync_directory(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// A folder of the program's own: its files and the folder; a link (to a
// folder anywhere) is removed as a link.
bool remove_folder(const std::string& path) {
  if (is_link(path)) return unlink(path.c_str()) == 0;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return errno == ENOENT;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    const std::string file = path + "/" + name;
    if (lstat(file.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(file.c_str());
  }
  closedir(dir);
  return rmdir(path.c_str()) == 0;
}

bool all_digits(const std::string& s, size_t from, size_t n) {
  if (from + n > s.size() || n == 0) return false;
  for (size_t i = from; i < from + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// YYYYMMDD-HHMMSS-PID, and -N when that was taken: a run's folder, and
// nothing else in sessions/ is ever counted, read or removed.
bool is_session_name(const std::string& name) {
  if (name.size() < 17 || name.size() > 40 || !all_digits(name, 0, 8) || name[8] != '-' || !all_digits(name, 9, 6) ||
      name[15] != '-') {
    return false;
  }
  for (size_t i = 16; i < name.size(); ++i) {
    if ((name[i] < '0' || name[i] > '9') && !(name[i] == '-' && i > 16 && name[i - 1] != '-')) return false;
  }
  return name.back() != '-';
}

// Under the lock: a name no folder in sessions/ has yet.
std::string new_folder_name() {
  const time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%ld", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<long>(getpid()));
  std::string name = stamp;
  for (int n = 2; is_directory(sessions_dir() + "/" + name) || is_link(sessions_dir() + "/" + name); ++n) {
    name = std::string(stamp) + "-" + std::to_string(n);
  }
  return name;
}

// The folder a session name reads from: its own, or between the two
// renames of a file system without the exchange, the old one.
std::string readable_path(const std::string& folder) {
  const std::string base = base_dir();
  if (base.empty()) return base;
  if (folder == LEGACY || folder == LEGACY_OLD) return base + "/" + folder;
  const std::string path = sessions_dir() + "/" + folder;
  const std::string old = sessions_dir() + "/" + OLD_PREFIX + folder;
  return is_directory(path) || !is_directory(old) ? path : old;
}

// The new session where the old one was; the old one goes to `fresh` (or away).
bool exchange_sessions(const std::string& fresh, const std::string& place) {
  if (!is_directory(place)) return std::rename(fresh.c_str(), place.c_str()) == 0;
  if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, place.c_str(), RENAME_EXCHANGE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  const size_t slash = place.rfind('/');
  const std::string old = place.substr(0, slash + 1) + OLD_PREFIX + place.substr(slash + 1);
  remove_folder(old);
  if (std::rename(place.c_str(), old.c_str()) != 0) return false;
  if (std::rename(fresh.c_str(), place.c_str()) != 0) {
    std::rename(old.c_str(), place.c_str());
    return false;
  }
  remove_folder(old);
  return true;
}
}  // namespace

std::vector<std::string> keep_folders() {
  std::vector<std::string> folders;
  const std::string base = base_dir();
  if (base.empty()) return folders;
  if (is_directory(base + "/" + LEGACY)) {
    folders.push_back(LEGACY);
  } else if (is_directory(base + "/" + LEGACY_OLD)) {
    folders.push_back(LEGACY_OLD);
  }
  DIR* dir = opendir(sessions_dir().c_str());
  if (dir == nullptr) return folders;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    const bool old = name.rfind(OLD_PREFIX, 0) == 0;
    if (old) name = name.substr(std::strlen(OLD_PREFIX));
    if (!is_session_name(name)) continue;
    // A folder in the middle of the two renames counts once, under its name.
    if (old && (is_directory(sessions_dir() + "/" + name))) continue;
    if (is_directory(sessions_dir() + "/" + entry->d_name)) folders.push_back(name);
  }
  closedir(dir);
  return folders;
}

std::string keep_folder_path(const std::string& folder) {
  return folder.empty() ? sessions_dir() : readable_path(folder);
}

const std::string& keep_own_folder() { return keeping.own; }

DosFile* keep_open(const std::string& folder, const char* name, long* length) {
  *length = 0;
  const std::string path = folder.empty() ? keeping.fresh : readable_path(folder);
  if (path.empty()) return nullptr;
  DosFile* file = open_host_file((path + "/" + name).c_str(), "rb");
  if (file == nullptr) return nullptr;
  if (dos_seek(file, 0, 2) == 0) *length = dos_tell(file);
  if (*length < 0 || dos_seek(file, 0, 0) != 0) *length = 0;
  return file;
}

bool keep_file_digest(const std::string& folder, const char* name, uint64_t* length, uint64_t* hash) {
  long size = 0;
  DosFile* file = keep_open(folder, name, &size);
  if (file == nullptr) return false;
  static constexpr size_t CHUNK = 64 * 1024;  // a multiple of 8, as the digest asks
  std::vector<uint8_t> buffer(CHUNK);
  uint64_t h = DIGEST_START, total = 0;
  for (size_t got; (got = dos_read(buffer.data(), 1, CHUNK, file)) > 0;) {
    h = digest(h, buffer.data(), got);
    total += got;
  }
  dos_close(file);
  *length = total;
  *hash = h;
  return true;
}

int64_t keep_file_time(const std::string& folder, const char* name) {
  const std::string path = readable_path(folder);
  struct stat info;
  if (path.empty() || stat((path + "/" + name).c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_mtime);
}

bool keep_lock() {
  keeping.error = 0;
  errno = 0;
  const std::string dir = sessions_dir();
  if (dir.empty()) {
    keeping.error = ENOENT;
    return false;
  }
  if (!make_directories(dir)) {
    note_error();
    return false;
  }
  keep_unlock();
  keeping.lock = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (keeping.lock < 0) {
    note_error();
    return false;
  }
  // Another program writing its session holds the lock for some
  // milliseconds; one that holds it much longer (stopped halfway) is not
  // waited for.
  for (int tries = 0; tries < 200; ++tries) {
    if (flock(keeping.lock, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) break;
    usleep(10000);
  }
  note_error();
  close(keeping.lock);
  keeping.lock = -1;
  return false;
}

void keep_unlock() {
  if (keeping.lock < 0) return;
  flock(keeping.lock, LOCK_UN);
  close(keeping.lock);
  keeping.lock = -1;
}

bool keep_begin() {
  errno = 0;
  if (keeping.own.empty()) keeping.own = new_folder_name();
  // A session written through a link to a folder elsewhere goes on being
  // kept there: the new one is made beside the folder the link leads to.
  keeping.place = sessions_dir() + "/" + keeping.own;
  if (is_link(keeping.place)) {
    std::error_code error;
    const fs::path real = fs::canonical(keeping.place, error);
    if (!error) keeping.place = real.string();
  }
  const size_t slash = keeping.place.rfind('/');
  keeping.fresh = keeping.place.substr(0, slash + 1) + NEW_PREFIX + keeping.place.substr(slash + 1);
  // Under the lock, a new folder of that name is one a program ended before
  // it could finish.
  remove_folder(keeping.fresh);
  if (mkdir(keeping.fresh.c_str(), 0700) != 0) {
    note_error();
    keeping.fresh.clear();
    return false;
  }
  return true;
}

DosFile* keep_create(const char* name) {
  errno = 0;
  DosFile* file = open_host_file((keeping.fresh + "/" + name).c_str(), "wbx");
  if (file == nullptr) note_error();
  return file;
}

bool keep_close(DosFile* file, bool written) {
  if (!written) note_error();
  errno = 0;
  const bool synced = sync_host_file(file) == 0;
  const bool closed = dos_close(file) == 0;
  if (!synced || !closed) note_error();
  return written && synced && closed;
}

bool keep_commit() {
  errno = 0;
  if (keeping.error != 0 || keeping.fresh.empty() || !sync_directory(keeping.fresh) ||
      !exchange_sessions(keeping.fresh, keeping.place)) {
    note_error();
    return false;
  }
  const size_t slash = keeping.place.rfind('/');
  sync_directory(keeping.place.substr(0, slash));
  remove_folder(keeping.fresh);  // the session kept before, after the exchange
  keeping.fresh.clear();
  return true;
}

void keep_abandon() {
  std::fprintf(stderr, "pixorra: the pictures could not be kept in %s (%s); the sessions kept before stay\n",
               sessions_dir().empty() ? "$XDG_STATE_HOME/pixorra/sessions" : printable(sessions_dir()).c_str(),
               std::strerror(keeping.error != 0 ? keeping.error : EIO));
  // Without the lock, the new folder may be another program's.
  if (keeping.lock >= 0 && !keeping.fresh.empty()) remove_folder(keeping.fresh);
  keeping.fresh.clear();
  keep_unlock();
}

bool keep_drop(const std::string& folder) {
  if (keeping.lock < 0 || folder.empty() || folder == keeping.own) return false;
  return remove_folder(readable_path(folder));
}

void keep_announce() {
  std::fprintf(stderr,
               "pixorra: pictures of an earlier run are kept in %s; Ctrl+R brings them back, "
               "pixorra --sessions lists them\n",
               printable(sessions_dir()).c_str());
}

size_t history_limit_setting() {
  constexpr long DEFAULT_MIB = 64;
  // The environment overrides the settings file's history_mib line.
  std::string setting;
  const char* text = std::getenv("PIXORRA_HISTORY_MIB");
  if (text == nullptr && settings_get("history_mib", setting)) text = setting.c_str();
  char* end = nullptr;
  const long mib = text != nullptr ? std::strtol(text, &end, 10) : -1;
  const bool valid = text != nullptr && text[0] != '\0' && *end == '\0' && mib >= 0 && mib <= 65536;
  return static_cast<size_t>(valid ? mib : DEFAULT_MIB) << 20;
}
