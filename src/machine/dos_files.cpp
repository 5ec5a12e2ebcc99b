// DOS buffered binary files on the host: open, read, write, seek, tell,
// close, rename and remove, on DOS paths resolved by dos_path.
#include "machine/dos_files.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "machine/dos_path.h"

// Carries out DOS file calls on host stdio streams. dos_open reads the mode string into an
// OpenMode, resolves the DOS path by its policy and lets open_host wrap the descriptor in a
// heap-allocated DosFile, which dos_close frees. Calls that rename, remove or replace resolve
// their paths the same way and refuse a read-only drive. They and every successful open for
// writing raise one shared counter, by which dos_path.cpp tells that its kept directory listings
// are stale.
struct DosFile {
  FILE* stream;
};

namespace {
uint64_t change_count = 0;

// flags go to open and host_mode to fdopen, so both must ask for the same access. resolve says
// whether the last path component may be missing.
struct OpenMode {
  int flags;
  const char* host_mode;
  Resolve resolve;
};

// The run-time library's mode strings; the binary flag may stand anywhere.
bool parse_mode(const char* mode, OpenMode* out) {
  // Only the first letter and a plus anywhere count, so "r+b" and "rb+" both give O_RDWR.
  bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      *out = {plus ? O_RDWR : O_RDONLY, plus ? "r+b" : "rb", Resolve::Existing};
      return true;
    case 'w':
      *out = {(plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC, plus ? "w+b" : "wb", Resolve::Create};
      return true;
    case 'a':
      *out = {(plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND, plus ? "a+b" : "ab", Resolve::Create};
      return true;
    default:
      return false;
  }
}

// A write past the file-size limit (ulimit -f) would otherwise end the
// process with SIGXFSZ; ignored, it is a failed write (EFBIG) like a full disk.
void ignore_file_size_signal() {
  // The static initialiser runs once, so later calls cost nothing.
  static const bool ignored = [] {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGXFSZ, &action, nullptr) == 0;
  }();
  (void)ignored;
}

}  // namespace

DosFile* dos_open(const char* path, const char* mode) {
  OpenMode how;
  HostPath host;
  if (path == nullptr || mode == nullptr || !parse_mode(mode, &how)) return nullptr;
  if (!resolve_dos_path(path, how.resolve, &host)) return nullptr;
  const bool writing = (how.flags & O_ACCMODE) != O_RDONLY;
  if (writing && host.read_only) return nullptr;
  if (writing) ignore_file_size_signal();
  // Non-blocking so that a FIFO cannot hold the open; only ordinary files pass.
  int fd = open(host_text(host), how.flags | O_NONBLOCK | O_CLOEXEC, 0666);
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

size_t dos_read(void* buffer, size_t size, size_t count, DosFile* file) {
  if (file == nullptr || size == 0) return 0;
  // Counts whole elements: with size 4 and 10 bytes left, the result is 2.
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
  // Writes out what is still buffered, so a full disk may show only here. The DosFile is gone even
  // when the result is -1.
  int result = std::fclose(file->stream);
  delete file;
  return result == 0 ? 0 : -1;
}

int dos_rename(const char* from, const char* to) {
  HostPath source, target;
  if (!resolve_dos_path(from, Resolve::Existing, &source)) return -1;
  if (!resolve_dos_path(to, Resolve::Create, &target)) return -1;
  if (source.read_only || target.read_only) return -1;
  // Fails across file systems; only dos_replace falls back to a copy.
  if (std::rename(host_text(source), host_text(target)) != 0) return -1;
  ++change_count;
  return 0;
}

int dos_remove(const char* path) {
  HostPath host;
  if (!resolve_dos_path(path, Resolve::Existing, &host) || host.read_only) return -1;
  // Removes a symbolic link itself, not its target, and fails on a directory.
  if (unlink(host_text(host)) != 0) return -1;
  ++change_count;
  return 0;
}

uint64_t dos_change_count() { return change_count; }
