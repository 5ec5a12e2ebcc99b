// The user guide's place: found from the program's own, as the window
// module is (PIXORRA_GUIDE_PLACE is the documentation folder relative to
// the installed program's folder).
#include "machine/host/guide.h"
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool is_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

std::string guide_path() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string folder(exe, static_cast<size_t>(n));
  folder.erase(folder.rfind('/'));
  for (const std::string& path : {folder + "/" PIXORRA_GUIDE_PLACE "/guide.md", folder + "/guide.md"}) {
    if (!is_file(path)) continue;
    // The folder as the user would write it: "bin/../share" folded.
    char real[4096];
    return realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
  }
  return "";
}
