// The kept session on the host.  The new session's files are flushed to the
// disk one by one, then the directory is exchanged with the kept one in a
// single rename (RENAME_EXCHANGE), so that at every moment one complete
// session lies under session/.  A file system without the exchange gets two
// renames, and a reader then also looks in session.old/, the one place a
// session can be between them.  A lock file keeps two running programs from
// writing into session.new/ at once.
#include "machine/host/keep.h"
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include "machine/dos/host_files.h"
#include "machine/host/settings.h"
#include "machine/pc/records.h"

namespace {
namespace fs = std::filesystem;

struct KeepState {
  int lock = -1;
  int error = 0;  // the first failure of the session being written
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

std::string kept_dir() { return base_dir() + "/session"; }
std::string new_dir() { return base_dir() + "/session.new"; }
std::string old_dir() { return base_dir() + "/session.old"; }

void note_error() {
  if (keeping.error == 0) keeping.error = errno != 0 ? errno : EIO;
}

bool is_directory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every missing directory of the path, private to the user.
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

void remove_tree(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// Another program writing its session holds the lock for some milliseconds;
// one that holds it much longer (stopped halfway) is not waited for.
bool lock() {
  keeping.lock = open((base_dir() + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (keeping.lock < 0) return false;
  for (int tries = 0; tries < 200; ++tries) {
    if (flock(keeping.lock, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) break;
    usleep(10000);
  }
  close(keeping.lock);
  keeping.lock = -1;
  return false;
}

void unlock() {
  if (keeping.lock < 0) return;
  flock(keeping.lock, LOCK_UN);
  close(keeping.lock);
  keeping.lock = -1;
}

// The new session where the kept one was; the kept one goes to new_dir() (or away).
bool exchange_sessions() {
  const std::string kept = kept_dir(), fresh = new_dir();
  if (!is_directory(kept)) return std::rename(fresh.c_str(), kept.c_str()) == 0;
  if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, kept.c_str(), RENAME_EXCHANGE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  const std::string old = old_dir();
  remove_tree(old);
  if (std::rename(kept.c_str(), old.c_str()) != 0) return false;
  if (std::rename(fresh.c_str(), kept.c_str()) != 0) {
    std::rename(old.c_str(), kept.c_str());
    return false;
  }
  remove_tree(old);
  return true;
}

// The directory a kept file is read from.
std::string readable_dir() {
  const std::string kept = kept_dir();
  return is_directory(kept) || !is_directory(old_dir()) ? kept : old_dir();
}
}  // namespace

bool keep_begin() {
  keeping.error = 0;
  if (base_dir().empty()) {
    keeping.error = ENOENT;
    return false;
  }
  if (!make_directories(base_dir())) {
    note_error();
    return false;
  }
  unlock();
  if (!lock()) {
    note_error();
    return false;
  }
  remove_tree(new_dir());
  if (mkdir(new_dir().c_str(), 0700) != 0) {
    note_error();
    unlock();
    return false;
  }
  return true;
}

DosFile* keep_create(const char* name) {
  errno = 0;
  DosFile* file = open_host_file((new_dir() + "/" + name).c_str(), "wb");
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
  if (keeping.error != 0 || !sync_directory(new_dir()) || !exchange_sessions()) {
    note_error();
    keep_abandon();
    return false;
  }
  sync_directory(base_dir());
  remove_tree(new_dir());
  unlock();
  return true;
}

void keep_abandon() {
  std::fprintf(stderr, "pixorra: the pictures could not be kept in %s (%s); the session kept before stays\n",
               kept_dir().c_str(), std::strerror(keeping.error != 0 ? keeping.error : EIO));
  // Without the lock, session.new/ may be another program's.
  if (keeping.lock >= 0) remove_tree(new_dir());
  unlock();
}

DosFile* keep_open(const char* name, long* length) {
  *length = 0;
  if (base_dir().empty()) return nullptr;
  DosFile* file = open_host_file((readable_dir() + "/" + name).c_str(), "rb");
  if (file == nullptr) return nullptr;
  if (dos_seek(file, 0, 2) == 0) *length = dos_tell(file);
  if (*length < 0 || dos_seek(file, 0, 0) != 0) *length = 0;
  return file;
}

bool keep_exists() { return !base_dir().empty() && (is_directory(kept_dir()) || is_directory(old_dir())); }

void keep_announce() {
  std::fprintf(stderr, "pixorra: pictures of an earlier run are kept in %s; start with --restore to get them back\n",
               readable_dir().c_str());
}

void keep_report_missing() {
  std::fprintf(stderr, "pixorra: no pictures are kept in %s; starting without them\n",
               base_dir().empty() ? "$XDG_STATE_HOME/pixorra/session" : kept_dir().c_str());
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
