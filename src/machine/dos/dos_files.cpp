// DOS buffered binary files on the host: open, read, write, seek, tell,
// close, rename and remove, on DOS paths resolved by dos_path.
#include "machine/dos/dos_files.h"
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include "machine/dos/dos_path.h"
#include "machine/dos/host_files.h"
#include "machine/pc/records.h"

struct DosFile {
  FILE* stream;
  int error = 0;  // the errno of the first write that failed
};

struct DosSave {
  DosFile* file = nullptr;
  std::string temp;    // the temporary's host path
  std::string target;  // the file it takes the place of (the file a link leads to)
  bool replacing = false;
  struct stat old = {};  // the file replaced
};

namespace {
// Moves on with every file the program writes, renames or removes; the
// caches keyed by it rely on it never coming back to a value it had.
PIXORRA_KEPT(uint64_t, change_count) = 0;

struct OpenMode {
  int flags;
  const char* host_mode;
  Resolve resolve;
};

// The run-time library's mode strings; the binary flag may stand anywhere.
bool parse_mode(const char* mode, OpenMode* out) {
  bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      *out = {plus ? O_RDWR : O_RDONLY, plus ? "r+b" : "rb", Resolve::Existing};
      return true;
    case 'w':
      // "x": a new file only, never one or a link already there.
      *out = {
          (plus ? O_RDWR : O_WRONLY) | O_CREAT | (std::strchr(mode, 'x') != nullptr ? O_EXCL | O_NOFOLLOW : O_TRUNC),
          plus ? "w+b" : "wb", Resolve::Create};
      return true;
    case 'a':
      *out = {(plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND, plus ? "a+b" : "ab", Resolve::Create};
      return true;
    default:
      return false;
  }
}

DosFile* open_host(const char* host_path, const OpenMode& how) {
  const bool writing = (how.flags & O_ACCMODE) != O_RDONLY;
  if (writing) ignore_file_size_signal();
  // Non-blocking so that a FIFO cannot hold the open; only ordinary files pass.
  int fd = open(host_path, how.flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* stream = fdopen(fd, how.host_mode);
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  if (writing) ++change_count;
  return new DosFile{stream};
}

}  // namespace

void ignore_file_size_signal() {
  static const bool ignored = [] {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGXFSZ, &action, nullptr) == 0;
  }();
  (void)ignored;
}

DosFile* dos_open(const char* path, const char* mode) {
  OpenMode how;
  HostPath host;
  if (path == nullptr || mode == nullptr || !parse_mode(mode, &how)) return nullptr;
  if (!resolve_dos_path(path, how.resolve, &host)) return nullptr;
  if ((how.flags & O_ACCMODE) != O_RDONLY && host.read_only) return nullptr;
  return open_host(host_text(host), how);
}

DosFile* open_host_file(const char* host_path, const char* mode) {
  OpenMode how;
  if (host_path == nullptr || mode == nullptr || !parse_mode(mode, &how)) return nullptr;
  return open_host(host_path, how);
}

int sync_host_file(DosFile* file) {
  if (file == nullptr || std::fflush(file->stream) != 0) return -1;
  return fsync(fileno(file->stream)) == 0 ? 0 : -1;
}

size_t dos_read(void* buffer, size_t size, size_t count, DosFile* file) {
  if (file == nullptr || size == 0) return 0;
  return std::fread(buffer, size, count, file->stream);
}

size_t dos_write(const void* buffer, size_t size, size_t count, DosFile* file) {
  if (file == nullptr || size == 0) return 0;
  errno = 0;
  const size_t written = std::fwrite(buffer, size, count, file->stream);
  if (written < count && file->error == 0) file->error = errno != 0 ? errno : EIO;
  return written;
}

int dos_seek(DosFile* file, long offset, int whence) {
  static const int host_whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (file == nullptr || whence < 0 || whence > 2) return -1;
  return std::fseek(file->stream, offset, host_whence[whence]) == 0 ? 0 : -1;
}

long dos_tell(DosFile* file) { return file == nullptr ? -1 : std::ftell(file->stream); }

int dos_close(DosFile* file) {
  if (file == nullptr) return -1;
  int result = std::fclose(file->stream);
  delete file;
  return result == 0 ? 0 : -1;
}

int dos_remove(const char* path) {
  HostPath host;
  if (!resolve_dos_path(path, Resolve::Existing, &host) || host.read_only) return -1;
  if (unlink(host_text(host)) != 0) return -1;
  ++change_count;
  return 0;
}

namespace {
// What a failed open, write, flush or rename of a save says.
SaveError save_error_of(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return SaveError::folder_read_only;
    case EROFS: return SaveError::disk_read_only;
    case ENOSPC:
    case EDQUOT: return SaveError::disk_full;
    case EFBIG: return SaveError::too_big;
    case ENOENT:
    case ENOTDIR: return SaveError::no_folder;
    case EISDIR: return SaveError::not_a_file;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return SaveError::bad_name;
    default: return SaveError::failed;
  }
}

// Ten letters and digits nobody else picks: from the kernel's random
// source, else from the clock and a count.
std::string unique_part() {
  static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t bytes[10];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static uint64_t count = 0;
    uint64_t mix =
        static_cast<uint64_t>(clock()) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(getpid()) << 20 ^ ++count;
    for (uint8_t& b : bytes) {
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<uint8_t>(mix >> 56);
    }
  }
  std::string part;
  for (uint8_t b : bytes) part += LETTERS[b % 36];
  return part;
}

// Where the new file goes and what it replaces; none when it may be saved.
SaveError save_target(std::string& target, SaveLinks links, bool& replacing, struct stat& old) {
  replacing = false;
  if (lstat(target.c_str(), &old) != 0) return errno == ENOENT ? SaveError::none : save_error_of(errno);
  if (S_ISLNK(old.st_mode)) {
    if (links == SaveLinks::replace) return SaveError::none;  // the link itself goes
    char real[PATH_MAX];
    if (realpath(target.c_str(), real) == nullptr)
      return errno == ENOENT ? SaveError::broken_link : save_error_of(errno);
    target = real;
    if (stat(target.c_str(), &old) != 0) return save_error_of(errno);
  }
  if (!S_ISREG(old.st_mode)) return SaveError::not_a_file;
  errno = 0;
  if (host_read_only(target.c_str(), old))
    return errno == EROFS ? SaveError::disk_read_only : SaveError::file_read_only;
  replacing = true;
  return SaveError::none;
}

DosSave* begin_save(const std::string& host_path, SaveLinks links, SaveError* error) {
  ignore_file_size_signal();
  auto save = std::make_unique<DosSave>();
  save->target = host_path;
  *error = save_target(save->target, links, save->replacing, save->old);
  if (*error != SaveError::none) return nullptr;
  const std::string folder = save->target.substr(0, save->target.rfind('/') + 1);
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    save->temp = folder + ".pixorra-" + unique_part() + ".tmp";
    fd = open(save->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *error = errno == EEXIST ? SaveError::failed : save_error_of(errno);
    return nullptr;
  }
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    close(fd);
    unlink(save->temp.c_str());
    *error = SaveError::failed;
    return nullptr;
  }
  save->file = new DosFile{stream};
  ++change_count;
  return save.release();
}

// The temporary out of the way; the save freed.
void discard(DosSave* save) {
  if (save->file != nullptr) dos_close(save->file);
  unlink(save->temp.c_str());
  ++change_count;
  delete save;
}

void sync_folder(const std::string& file) {
  const int fd = open(file.substr(0, file.rfind('/') + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
}  // namespace

DosSave* dos_save_begin(const char* path, SaveLinks links, SaveError* error) {
  HostPath host;
  if (path == nullptr) {
    *error = SaveError::bad_name;
    return nullptr;
  }
  if (!resolve_dos_path(path, Resolve::Create, &host)) {
    // Which part of the path is not there: the drive, a folder, or the name.
    const char* slash = std::strrchr(path, '\\');
    const bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
    HostPath root, folder;
    const std::string parent = slash != nullptr ? std::string(path, static_cast<size_t>(slash - path + 1))
                               : drive          ? std::string(path, 2)
                                                : ".";
    if (drive && !drive_root(dos_upper(path[0]), &root)) {
      *error = SaveError::no_drive;
    } else if (!resolve_dos_path(parent.c_str(), Resolve::Existing, &folder)) {
      *error = SaveError::no_folder;
    } else {
      *error = folder.read_only ? SaveError::disk_read_only : SaveError::bad_name;
    }
    return nullptr;
  }
  if (host.read_only) {
    *error = SaveError::disk_read_only;
    return nullptr;
  }
  return begin_save(host_text(host), links, error);
}

DosSave* host_save_begin(const char* host_path, SaveLinks links, SaveError* error) {
  return begin_save(host_path, links, error);
}

DosFile* dos_save_file(DosSave* save) { return save->file; }

SaveError dos_save_finish(DosSave* save, bool written) {
  DosFile* file = save->file;
  SaveError error = SaveError::none;
  errno = 0;
  if (!written) {
    error = file->error != 0 ? save_error_of(file->error) : SaveError::failed;
  } else if (std::fflush(file->stream) != 0 || fsync(fileno(file->stream)) != 0) {
    error = save_error_of(errno);
  }
  // The mode of the file replaced, or that of a new file (0666 less the umask).
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode = save->replacing ? save->old.st_mode & 07777 : 0666 & ~mask;
  if (error == SaveError::none && fchmod(fileno(file->stream), mode) != 0) error = save_error_of(errno);
  if (error == SaveError::none && save->replacing) {
    // The owner carries over where the host allows it (root); otherwise the
    // file becomes this user's, as an editor leaves it.
    const bool owner_kept = fchown(fileno(file->stream), save->old.st_uid, save->old.st_gid) == 0;
    (void)owner_kept;
  }
  save->file = nullptr;
  if (dos_close(file) != 0 && error == SaveError::none) error = save_error_of(errno);
  if (error == SaveError::none && std::rename(save->temp.c_str(), save->target.c_str()) != 0) {
    error = errno == EISDIR ? SaveError::not_a_file : save_error_of(errno);
  }
  if (error != SaveError::none) {
    discard(save);
    return error;
  }
  sync_folder(save->target);
  ++change_count;
  delete save;
  return SaveError::none;
}

int dos_get_attributes(const char* path, uint8_t* attributes) {
  HostPath host;
  struct stat info;
  if (!resolve_dos_path(path, Resolve::Existing, &host) || stat(host_text(host), &info) != 0) return -1;
  uint8_t a = S_ISDIR(info.st_mode) ? DOS_ATTR_DIRECTORY : S_ISREG(info.st_mode) ? DOS_ATTR_ARCHIVE : DOS_ATTR_SYSTEM;
  if (S_ISREG(info.st_mode) && (host.read_only || host_read_only(host_text(host), info))) a |= DOS_ATTR_READONLY;
  *attributes = a;
  return 0;
}

uint64_t dos_change_count() { return change_count; }
