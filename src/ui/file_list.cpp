// The selector's list: the directory searches, the drive entries, the order
// of the list, and the path steps to a parent or child directory.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "machine/dos/dos.h"
#include "machine/dos/dos_files.h"
#include "ui/file_selector.h"

namespace {
constexpr char DRIVE_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Adds what one search finds; keep decides per entry.
template <typename Keep>
void add_search(const std::string& pattern, uint8_t mask, Keep keep) {
  DosFindData data{};
  if (dos_find_first(pattern.c_str(), mask, &data) != 0) return;
  do {
    if (std::strlen(data.name) <= ENTRY_NAME_CHARS && keep(data)) {
      FileEntry entry{};
      entry.attributes = data.attributes;
      std::strcpy(entry.name, data.name);
      entry.long_name = data.long_name;
      selector.entries.push_back(entry);
    }
  } while (dos_find_next(&data) == 0);
}

bool is_dot_name(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// A pattern may be several, separated by ";" (*.GPL;*.PAL): a file that
// matches any of them is listed.
std::vector<std::string> split_patterns(const std::string& text) {
  std::vector<std::string> patterns;
  size_t start = 0;
  for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1) {
    if (end > start) patterns.push_back(text.substr(start, end - start));
  }
  if (start < text.size() || patterns.empty()) patterns.push_back(text.substr(start));
  return patterns;
}
}  // namespace

bool is_drive_entry(const FileEntry& entry) { return entry.drive; }

bool is_directory_entry(const FileEntry& entry) { return (entry.attributes & DOS_ATTR_DIRECTORY) != 0; }

bool is_file_entry(const FileEntry& entry) { return !is_drive_entry(entry) && !is_directory_entry(entry); }

int file_entry_count(const std::vector<FileEntry>& entries) {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), is_file_entry));
}

void build_file_list(const char* path) {
  selector.entries.clear();
  const std::string full = path;
  const size_t slash = full.rfind('\\');
  const size_t pattern_start = slash == std::string::npos ? 0 : slash + 1;
  const std::vector<std::string> patterns = split_patterns(full.substr(pattern_start));
  const std::string& pattern = patterns.front();
  // The (first) pattern without its extension: under DOS rules it matches
  // only names without one, so this gives the plain subdirectories and "..".
  // Files it meets are left to the search by the pattern itself, so that no
  // file is listed twice or against the pattern.
  const size_t dot = pattern.rfind('.');
  const std::string stem = dot == std::string::npos ? pattern : pattern.substr(0, dot);
  add_search(full.substr(0, pattern_start) + stem, DOS_ATTR_READONLY | DOS_ATTR_DIRECTORY, [](const DosFindData& d) {
    return (d.attributes & DOS_ATTR_DIRECTORY) != 0 && std::strcmp(d.name, ".") != 0;
  });
  // Directories whose names have an extension, under the same name pattern.
  add_search(full.substr(0, pattern_start) + stem + ".*", DOS_ATTR_DIRECTORY, [](const DosFindData& d) {
    return (d.attributes & DOS_ATTR_DIRECTORY) != 0 && !is_dot_name(d.name) && std::strchr(d.name, '.') != nullptr;
  });
  std::set<std::string> files;
  for (const std::string& p : patterns) {
    add_search(full.substr(0, pattern_start) + p, 0, [&](const DosFindData& d) { return files.insert(d.name).second; });
  }
  // Only the drives there are: the others would read as empty.
  for (const char* letter = DRIVE_LETTERS; *letter != 0; ++letter) {
    if (*letter == path[0] || !dos_drive_exists(*letter)) continue;
    FileEntry drive{};
    drive.name[0] = *letter;
    drive.name[1] = ':';
    drive.drive = true;
    selector.entries.push_back(drive);
  }
  sort_file_list(selector.entries);
}

bool entry_before(const FileEntry& a, const FileEntry& b) {
  if (is_drive_entry(a)) return false;
  if (is_drive_entry(b)) return true;
  if (std::strcmp(a.name, "..") == 0) return false;
  if (std::strcmp(b.name, "..") == 0) return true;
  if (is_file_entry(a)) {
    if (is_directory_entry(b)) return false;
    return std::strcmp(a.name, b.name) < 0;
  }
  if (is_file_entry(b)) return true;
  return std::strcmp(a.name, b.name) < 0;
}

void sort_file_list(std::vector<FileEntry>& entries) {
  // Drives keep their letter order: entry_before calls no two drives ordered.
  std::stable_sort(entries.begin(), entries.end(), entry_before);
}

bool same_entry_name(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (dos_toupper(static_cast<unsigned char>(*a)) != dos_toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

int find_file_entry(const char* name) {
  int found = -1;
  for (size_t i = 0; i < selector.entries.size(); ++i) {
    const FileEntry& entry = selector.entries[i];
    if (is_file_entry(entry) && same_entry_name(entry.name, name)) found = static_cast<int>(i);
  }
  return found;
}

bool selector_start_path(const char* directory, const char* pattern, char* path) {
  // A root directory comes as "C:\"; its backslash is the separator.
  int length = static_cast<int>(std::strlen(directory));
  if (length > 0 && directory[length - 1] == '\\') --length;
  const int n = std::snprintf(path, SELECTOR_PATH_BYTES, "%.*s\\%s", length, directory, pattern);
  return n > 0 && static_cast<size_t>(n) < SELECTOR_PATH_BYTES;
}

void parent_path(char* path) {
  char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return;
  *slash = 0;
  char* parent = std::strrchr(path, '\\');
  *slash = '\\';
  if (parent == nullptr) return;
  // The pattern moves down over the last directory name.
  std::memmove(parent, slash, std::strlen(slash) + 1);
}

bool child_path(char* path, const char* sub) {
  const std::string full = path;
  const size_t slash = full.rfind('\\');
  const std::string directory = slash == std::string::npos ? std::string() : full.substr(0, slash);
  const std::string pattern = slash == std::string::npos ? full : full.substr(slash + 1);
  const std::string child = directory + "\\" + sub + "\\" + pattern;
  if (child.size() >= SELECTOR_PATH_BYTES) return false;
  std::strcpy(path, child.c_str());
  return true;
}
