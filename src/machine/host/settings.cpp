// The settings file: read whole (up to a small limit, so a stray huge file
// costs nothing), looked up line by line, and rewritten only when it was
// read whole: every line but the one set stays byte for byte, comments,
// unknown keys and line ends included.  The new file is a temporary of its
// own beside the old one (through a link, beside the file it leads to),
// renamed over it once it is on the disk.
#include "machine/host/settings.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>
#include "machine/dos/host_files.h"
#include "machine/dos/printable.h"
#include "machine/pc/records.h"

namespace {
namespace fs = std::filesystem;

constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;  // more is not a settings file of ours

PIXORRA_RECORD(the_machine, bool, settings_enabled) = false;

// The file as read: its text when it could be read whole, else why not.
struct SettingsText {
  bool whole = false;
  std::string text;
  const char* why = "";
};

SettingsText read_whole(const std::string& path) {
  SettingsText s;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    s.whole = errno == ENOENT;  // no file yet: one may be made
    s.why = "it cannot be read";
    return s;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    s.why = "it is not a file";
  } else if (static_cast<std::size_t>(info.st_size) > MAX_SETTINGS_BYTES) {
    s.why = "it is larger than 64 KiB";
  } else {
    s.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (ssize_t n = 1; got < s.text.size() && n > 0; got += n > 0 ? static_cast<std::size_t>(n) : 0) {
      n = read(fd, s.text.data() + got, s.text.size() - got);
    }
    char more;
    if (got != s.text.size() || read(fd, &more, 1) != 0) {
      s.why = "it cannot be read whole";
    } else if (s.text.find('\0') != std::string::npos) {
      s.why = "it is not text";
    } else {
      s.whole = true;
    }
  }
  close(fd);
  if (!s.whole) s.text.clear();
  return s;
}

// The text's lines, each with its own line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

// The line without its line end.
std::string bare(const std::string& line) {
  std::size_t n = line.size();
  if (n > 0 && line[n - 1] == '\n') --n;
  if (n > 0 && line[n - 1] == '\r') --n;
  return line.substr(0, n);
}

// Whether the line sets key: "key=..." with blanks allowed around the key.
bool line_sets(const std::string& line, const char* key, std::string* value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos || line.empty() || line[0] == '#') return false;
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t last = line.find_last_not_of(" \t", equals == 0 ? 0 : equals - 1);
  if (first >= equals || last == std::string::npos) return false;
  if (line.compare(first, last - first + 1, key) != 0) return false;
  if (value != nullptr) {
    const std::size_t start = line.find_first_not_of(" \t", equals + 1);
    const std::size_t end = line.find_last_not_of(" \t");
    *value = start == std::string::npos ? std::string() : line.substr(start, end - start + 1);
  }
  return true;
}

// A key or value that fits on one line of its own.
bool plain_text(const char* text, bool is_key) {
  if (text == nullptr || (is_key && *text == '\0')) return false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n' || *c == '\r' || (is_key && (*c == '=' || *c == '#'))) return false;
  }
  return true;
}

// The text with key set: its last line for the key replaced (keeping that
// line's end), or a line added at the end.
std::string with_setting(const std::string& text, const char* key, const char* value) {
  std::vector<std::string> lines = lines_of(text);
  const std::string line = std::string(key) + "=" + value;
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (!line_sets(bare(lines[i]), key, nullptr)) continue;
    lines[i] = line + lines[i].substr(bare(lines[i]).size());
    std::string out;
    for (const std::string& l : lines) out += l;
    return out;
  }
  std::string out = text;
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out + line + "\n";
}

// Writes the text in place of the file; false when that failed.
bool write_settings(const std::string& path, const std::string& text) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  SaveError why = SaveError::none;
  DosSave* save = host_save_begin(path.c_str(), SaveLinks::follow, &why);
  if (save == nullptr) return false;
  const bool written = text.empty() || dos_write(text.data(), 1, text.size(), dos_save_file(save)) == text.size();
  return dos_save_finish(save, written) == SaveError::none;
}
}  // namespace

void settings_switch(bool on) { settings_enabled = on; }

std::string settings_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/pixorra/settings";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/pixorra/settings";
  return "";
}

bool settings_in_use() { return settings_enabled; }

bool settings_first_use() {
  std::error_code error;
  const std::string path = settings_path();
  return settings_enabled && !path.empty() && !fs::exists(path, error);
}

bool settings_get(const char* key, std::string& value) {
  if (!settings_enabled || !plain_text(key, true)) return false;
  const std::string path = settings_path();
  if (path.empty()) return false;
  bool found = false;
  // The last line for a key counts, as when a user appends one by hand.
  for (const std::string& line : lines_of(read_whole(path).text)) found = line_sets(bare(line), key, &value) || found;
  return found;
}

bool settings_set(const char* key, const char* value) {
  if (!settings_enabled || !plain_text(key, true) || !plain_text(value, false)) return false;
  const std::string path = settings_path();
  if (path.empty()) return false;
  const SettingsText now = read_whole(path);
  if (!now.whole) {
    // A file that was not read whole would lose what was not read.
    std::fprintf(stderr, "pixorra: the settings file %s is left as it is: %s\n", printable(path).c_str(), now.why);
    return false;
  }
  return write_settings(path, with_setting(now.text, key, value));
}
