// The settings file: read whole (up to a small limit, so a stray huge file
// costs nothing), looked up line by line, written to a temporary file and
// renamed over the old one.
#include "machine/host/settings.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>
#include "machine/pc/records.h"

namespace {
namespace fs = std::filesystem;

constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;  // more is not a settings file of ours

PIXORRA_RECORD(the_machine, bool, settings_enabled) = false;

// The file's lines, or nothing when it cannot be read or is too large.
std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > MAX_SETTINGS_BYTES || error) {
    return lines;
  }
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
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
  for (const std::string& line : read_lines(path)) found = line_sets(line, key, &value) || found;
  return found;
}

bool settings_set(const char* key, const char* value) {
  if (!settings_enabled || !plain_text(key, true) || !plain_text(value, false)) return false;
  const std::string path = settings_path();
  if (path.empty()) return false;
  std::vector<std::string> lines = read_lines(path);
  bool replaced = false;
  for (auto it = lines.begin(); it != lines.end();) {
    if (!line_sets(*it, key, nullptr)) {
      ++it;
    } else if (!replaced) {
      *it++ = std::string(key) + "=" + value;
      replaced = true;
    } else {
      it = lines.erase(it);  // one line per key from now on
    }
  }
  if (!replaced) lines.push_back(std::string(key) + "=" + value);

  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    out.flush();
    if (!out) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, path, error);
  if (!error) return true;
  fs::remove(temporary, error);
  return false;
}
