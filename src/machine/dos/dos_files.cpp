// DOS buffered binary files on the host: open, read, write, seek, tell,
// close, rename and remove, on DOS paths resolved by dos_path.
#include "machine/dos/dos_files.h"
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "machine/dos/dos_path.h"
#include "machine/dos/host_files.h"
#include "machine/pc/records.h"

struct DosFile {
  FILE* stream;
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


// Copies the file from into a new hidden file beside to, with to's mode,
// and renames it over to; false (nothing left behind) when a step fails.
bool copy_over(const char* from, const std::string& to, mode_t mode) {
  const size_t slash = to.rfind('/');
  std::string made = to.substr(0, slash + 1) + ".pixorra-XXXXXX";
  int out = mkstemp(made.data());
  if (out < 0) return false;
  int in = open(from, O_RDONLY | O_CLOEXEC);
  bool ok = in >= 0;
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
  }
  if (in >= 0) close(in);
  ok = fchmod(out, mode) == 0 && ok;
  ok = close(out) == 0 && ok;
  if (ok && std::rename(made.c_str(), to.c_str()) == 0) return true;
  unlink(made.c_str());
  return false;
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
  return std::fwrite(buffer, size, count, file->stream);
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

int dos_replace(const char* from, const char* to) {
  HostPath source, target;
  if (!resolve_dos_path(from, Resolve::Existing, &source)) return -1;
  if (!resolve_dos_path(to, Resolve::Create, &target)) return -1;
  if (source.read_only || target.read_only) return -1;
  std::string file = host_text(target);
  struct stat info;
  mode_t mode = 0;
  bool replacing = lstat(file.c_str(), &info) == 0;
  if (replacing && S_ISLNK(info.st_mode)) {
    char real[PATH_MAX];
    if (realpath(file.c_str(), real) == nullptr) return -1;
    file = real;
  }
  if (replacing) {
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || host_read_only(file.c_str(), info)) return -1;
    mode = info.st_mode & 0777;
    if (chmod(host_text(source), mode) != 0) return -1;
    // The owner carries over where the host allows it (root); otherwise the
    // file becomes this user's, as an editor leaves it.
    const bool owner_kept = chown(host_text(source), info.st_uid, info.st_gid) == 0;
    (void)owner_kept;
  } else {
    struct stat made;
    if (stat(host_text(source), &made) != 0) return -1;
    mode = made.st_mode & 0777;
  }
  if (std::rename(host_text(source), file.c_str()) != 0) {
    if (errno != EXDEV || !copy_over(host_text(source), file, mode)) return -1;
    unlink(host_text(source));
  }
  ++change_count;
  return 0;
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
