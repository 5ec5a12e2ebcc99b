// The drives of the machine on the host: C: is the host's root, or the
// folder PIXORRA_DRIVE_C names, which confines the program to it; any other
// letter is the folder PIXORRA_DRIVE_<letter> names.  A program confined to
// a folder still needs its data directory, so while C: is a folder Z: is the
// data directory, read only (unless PIXORRA_DRIVE_Z maps Z: itself).  And
// the way back: which drive a host path lies on.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_path.h"
#include "machine/dos/printable.h"
#include "machine/pc/records.h"

namespace {

constexpr char DATA_DRIVE = 'Z';
constexpr const char* DATA_ARCHIVE = "DATA.ONE";

// The folder a setting names, as the host's own path of it (links
// resolved; "" for the host root), remembered for the setting's text.
struct Folder {
  std::string text;
  std::string path;
  bool valid = false;
};
using DriveFolders = Folder[27];
PIXORRA_RECORD(the_machine, DriveFolders, folders);  // by drive letter; the last one for the data directory

bool is_host_directory(const char* host) {
  struct stat info;
  return stat(host, &info) == 0 && S_ISDIR(info.st_mode);
}

// The host path of the folder `text` names; false when it names none.
bool folder_of(const char* text, Folder* cache, std::string* path) {
  if (!cache->valid || cache->text != text) {
    char resolved[PATH_MAX];
    cache->text = text;
    cache->valid = realpath(text, resolved) != nullptr && is_host_directory(resolved);
    cache->path = cache->valid && std::strcmp(resolved, "/") != 0 ? resolved : "";
  }
  *path = cache->path;
  return cache->valid;
}

// The folder PIXORRA_DRIVE_<drive> names; false when it is not set.
const char* drive_setting(char drive) {
  char variable[] = "PIXORRA_DRIVE_?";
  variable[sizeof variable - 2] = drive;
  const char* text = std::getenv(variable);
  return text != nullptr && text[0] != '\0' ? text : nullptr;
}

bool is_confined() { return drive_setting('C') != nullptr; }

// Whether folded lies in the folder root ("" is the host root); rest gets
// what follows the folder.
bool inside(const std::string& folded, const std::string& root, std::string* rest) {
  if (root.empty()) {
    *rest = folded;
    return true;
  }
  if (folded.compare(0, root.size(), root) != 0) return false;
  if (folded.size() != root.size() && folded[root.size()] != '/') return false;
  *rest = folded.substr(root.size());
  return true;
}

// The first drive, C: before the others, whose folder holds folded.
bool first_drive_holding(const std::string& folded, char* drive, std::string* rest) {
  for (char letter : std::string("CABDEFGHIJKLMNOPQRSTUVWXYZ")) {
    HostPath root;
    if (!drive_root(letter, &root)) continue;
    if (inside(folded, std::string(root.text, root.length), rest)) {
      *drive = letter;
      return true;
    }
  }
  return false;
}

}  // namespace

bool fold_host_path(const char* host_path, std::string* folded) {
  std::string absolute;
  if (host_path[0] != '/') {
    char cwd[HOST_PATH_BYTES];
    if (getcwd(cwd, sizeof cwd) == nullptr) return false;
    absolute = std::string(cwd) + "/";
  }
  absolute += host_path;
  if (absolute.size() >= HOST_PATH_BYTES) return false;
  folded->clear();
  const char* s = absolute.c_str();
  while (*s != '\0') {
    while (*s == '/') ++s;
    const char* end = s;
    while (*end != '\0' && *end != '/') ++end;
    const size_t n = static_cast<size_t>(end - s);
    if (n == 2 && s[0] == '.' && s[1] == '.') {
      const size_t slash = folded->rfind('/');
      folded->resize(slash == std::string::npos ? 0 : slash);
    } else if (n > 0 && !(n == 1 && s[0] == '.')) {
      *folded += "/" + std::string(s, n);
    }
    s = end;
  }
  return true;
}

bool drive_root(char drive, HostPath* out) {
  out->length = 0;
  out->text[0] = '\0';
  out->read_only = false;
  std::string folder;
  if (const char* setting = drive_setting(drive); setting != nullptr) {
    if (!folder_of(setting, &folders[drive - 'A'], &folder)) return false;
  } else if (drive == DATA_DRIVE && is_confined()) {
    std::string data;
    if (!host_data_directory(&data) || !folder_of(data.c_str(), &folders[26], &folder)) return false;
    out->read_only = true;
  } else if (drive != 'C') {
    return false;
  }
  if (folder.size() + 1 > HOST_PATH_BYTES) return false;
  std::memcpy(out->text, folder.c_str(), folder.size() + 1);
  out->length = out->root_length = folder.size();
  return true;
}

bool drive_of_host_path(const std::string& folded, char* drive, std::string* rest) {
  if (first_drive_holding(folded, drive, rest)) return true;
  // Through links: the folder the path's directory really is.
  const size_t slash = folded.rfind('/');
  const std::string directory = slash == std::string::npos || slash == 0 ? "/" : folded.substr(0, slash);
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr) return false;
  std::string real = std::strcmp(resolved, "/") == 0 ? "" : resolved;
  if (slash != std::string::npos) real += folded.substr(slash);
  return real != folded && first_drive_holding(real, drive, rest);
}

bool host_data_directory(std::string* out) {
  const char* data = std::getenv("PIXORRA_DATA");
  if (data != nullptr && data[0] != '\0') return fold_host_path(data, out);
  char exe[HOST_PATH_BYTES];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = '\0';
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) return false;
  *slash = '\0';
  const char* folder = exe[0] == '\0' ? "/" : exe;
  if (host_folder_holds(folder, DATA_ARCHIVE)) return fold_host_path(folder, out);
  return fold_host_path((std::string(exe) + "/../share/pixorra").c_str(), out);
}

bool dos_drive_exists(char drive) {
  HostPath root;
  drive = dos_upper(drive);
  return drive >= 'A' && drive <= 'Z' && drive_root(drive, &root);
}

bool dos_check_drives() {
  const char* setting = drive_setting('C');
  std::string folder;
  if (setting == nullptr || folder_of(setting, &folders['C' - 'A'], &folder)) return true;
  std::fprintf(stderr, "pixorra: PIXORRA_DRIVE_C=%s is not a folder\n", printable(setting).c_str());
  return false;
}

void dos_report_missing_data() {
  HostPath here;
  std::string data;
  const bool in_here = resolve_dos_path(".", Resolve::Existing, &here) && host_folder_holds(host_text(here), DATA_ARCHIVE);
  const bool known = host_data_directory(&data);
  if (in_here || (known && host_folder_holds(data.empty() ? "/" : data.c_str(), DATA_ARCHIVE))) return;
  std::fprintf(stderr, "pixorra: %s is neither in %s nor in %s; set PIXORRA_DATA to the folder that holds it\n",
               DATA_ARCHIVE, printable(host_text(here)).c_str(),
               known ? printable(data.empty() ? "/" : data).c_str() : "a data directory");
}
