// DOS directory search (find-first / find-next): every entry by its 8.3 name
// (its alias when the host name is none), wildcard matching by the 8.3
// rules, attribute masks, "." and ".." outside a drive root, and a stable
// order (by name) so that runs are reproducible.  Directories of the host's
// pseudo file systems (/proc, /sys, /dev and the like) are system entries,
// which neither the tree search nor the file selector asks for.
#include <dirent.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "machine/dos/dos_alias.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_path.h"

namespace {

constexpr size_t MAX_FIND_ENTRIES = 65536;  // of a bigger directory, the first ones by name
constexpr int DOS_NO_MORE_FILES = 0x12;
constexpr int DOS_PATH_NOT_FOUND = 0x03;

struct FindEntry {
  std::string name;       // the 8.3 name, as reported
  std::string long_name;  // the host's name when name is its alias
  uint8_t attributes;
  uint32_t size;
};

struct FindSearch {
  std::vector<FindEntry> entries;
  size_t next = 0;
};

// Name and extension: split at the last dot; "." and ".." have no extension.
void split_name(const std::string& full, std::string* name, std::string* extension) {
  size_t dot = full.rfind('.');
  if (full == "." || full == ".." || dot == std::string::npos) {
    *name = full;
    extension->clear();
    return;
  }
  *name = full.substr(0, dot);
  *extension = full.substr(dot + 1);
}

// One part against its pattern: "*" takes the rest of the part (what follows
// it in the pattern part is ignored, as in DOS); "?" takes one character, or
// nothing once the part has ended (DOS pads names with blanks).
bool part_matches(const std::string& pattern, const std::string& part) {
  size_t i = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (i >= part.size()) {
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && p != part[i]) return false;
    ++i;
  }
  return i == part.size();
}

// DOS cuts the parts of a pattern to eight and three characters.
bool name_matches(const std::string& pattern, const std::string& full) {
  if (pattern == full) return true;
  std::string pattern_name, pattern_extension, name, extension;
  split_name(pattern, &pattern_name, &pattern_extension);
  split_name(full, &name, &extension);
  return part_matches(pattern_name.substr(0, 8), name) && part_matches(pattern_extension.substr(0, 3), extension);
}

// DOS mask rule: ordinary files always match; a directory, hidden or system
// entry only when the mask asks for each of those attributes it has.
bool mask_admits(uint8_t attributes, uint8_t mask) {
  constexpr uint8_t special = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
  return (attributes & special & ~mask) == 0;
}

std::string upper(const char* text) {
  std::string s(text);
  for (char& c : s) c = dos_upper(c);
  return s;
}

// The kernel's views of processes, devices and its own state: endless or
// slow to walk, and nothing in them is a picture.
bool is_pseudo_file_system(const char* path) {
  struct statfs fs;
  if (statfs(path, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC: case SYSFS_MAGIC: case DEVPTS_SUPER_MAGIC: case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC: case DEBUGFS_MAGIC: case TRACEFS_MAGIC: case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC: case BPF_FS_MAGIC: case EFIVARFS_MAGIC: case BINFMTFS_MAGIC:
    case AUTOFS_SUPER_MAGIC: case NSFS_MAGIC: case SELINUX_MAGIC: case HUGETLBFS_MAGIC:
    case 0x65735543:  // fusectl
    case 0x19800202:  // mqueue
    case 0x62656570:  // configfs
      return true;
    default:
      return false;
  }
}

// The entry's DOS attributes from the host; links are followed, so a link
// to a directory is a directory.  A directory where another file system is
// mounted is a system entry when that one is a pseudo file system.  False
// for a dangling link.
bool host_attributes(const std::string& path, const char* name, uint64_t parent_device, uint8_t* attributes,
                     uint32_t* size) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  uint8_t a = 0;
  *size = 0;
  if (S_ISDIR(info.st_mode)) {
    a = DOS_ATTR_DIRECTORY;
    const bool mounted_here = static_cast<uint64_t>(info.st_dev) != parent_device;
    if (path == "/proc" || path == "/sys" || path == "/dev" ||
        (mounted_here && is_pseudo_file_system(path.c_str()))) {
      a |= DOS_ATTR_SYSTEM;
    }
  } else if (S_ISREG(info.st_mode)) {
    a = DOS_ATTR_ARCHIVE;
    if (host_read_only(path.c_str(), info)) a |= DOS_ATTR_READONLY;
    *size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
  } else {
    a = DOS_ATTR_SYSTEM;  // devices, FIFOs and sockets: nothing a DOS program opens
  }
  if (name[0] == '.') a |= DOS_ATTR_HIDDEN;
  *attributes = a;
  return true;
}

// The entries that match, in the order of their DOS names; of a directory
// bigger than MAX_FIND_ENTRIES the first ones in that order.
void collect(const HostPath& directory, const std::string& pattern, uint8_t mask, FindSearch* search) {
  std::string base = directory.length == 0 ? std::string() : std::string(directory.text);
  struct stat here;
  const uint64_t device = stat(host_text(directory), &here) == 0 ? static_cast<uint64_t>(here.st_dev) : 0;
  const std::vector<DosName> names = directory_dos_names(directory);
  std::vector<const DosName*> matching;
  for (const DosName& entry : names) {
    if (!entry.dos.empty() && name_matches(pattern, entry.dos)) matching.push_back(&entry);
  }
  std::sort(matching.begin(), matching.end(), [](const DosName* a, const DosName* b) { return a->dos < b->dos; });
  std::vector<const DosName*> reported;
  for (const DosName* entry : matching) {
    if (search->entries.size() >= MAX_FIND_ENTRIES) break;
    FindEntry found{entry->dos, entry->alias ? entry->host : std::string(), 0, 0};
    if (!host_attributes(base + "/" + entry->host, entry->host.c_str(), device, &found.attributes, &found.size)) {
      continue;
    }
    if (!mask_admits(found.attributes, mask)) continue;
    search->entries.push_back(std::move(found));
    reported.push_back(entry);
  }
  // What the program has seen keeps its meaning for the rest of the run.
  remember_aliases(directory, reported);
}

int report(DosFindData* data) {
  auto* search = static_cast<FindSearch*>(data->search);
  if (search == nullptr) return DOS_NO_MORE_FILES;
  if (search->next >= search->entries.size()) {
    dos_find_close(data);
    return DOS_NO_MORE_FILES;
  }
  const FindEntry& entry = search->entries[search->next++];
  std::snprintf(data->name, sizeof data->name, "%s", entry.name.c_str());
  std::snprintf(data->long_name, sizeof data->long_name, "%s", entry.long_name.c_str());
  data->attributes = entry.attributes;
  data->size = entry.size;
  return 0;
}

}  // namespace

int dos_find_first(const char* pattern, uint8_t attribute_mask, DosFindData* data) {
  data->search = nullptr;
  HostPath directory;
  char last[HOST_NAME_BYTES];
  if (!resolve_search_pattern(pattern, &directory, last, sizeof last)) return DOS_PATH_NOT_FOUND;
  auto* search = new FindSearch;
  std::string wanted = upper(last);
  // The directory's own "." and ".." come first, as DOS lists them.
  if (!is_drive_root(directory) && mask_admits(DOS_ATTR_DIRECTORY, attribute_mask)) {
    for (const char* dots : {".", ".."}) {
      if (name_matches(wanted, dots)) search->entries.push_back({dots, "", DOS_ATTR_DIRECTORY, 0});
    }
  }
  FindSearch rest;
  collect(directory, wanted, attribute_mask, &rest);
  for (FindEntry& e : rest.entries) search->entries.push_back(std::move(e));
  data->search = search;
  return report(data);
}

int dos_find_next(DosFindData* data) { return report(data); }

void dos_find_close(DosFindData* data) {
  delete static_cast<FindSearch*>(data->search);
  data->search = nullptr;
}
