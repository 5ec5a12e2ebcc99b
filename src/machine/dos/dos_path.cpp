// DOS paths mapped onto the host, on the drives of dos_drives.cpp (C: is the
// host's root unless PIXORRA_DRIVE_C confines the program to a folder; ".."
// never climbs above a drive's root); the machine keeps its own current
// directory (the host process never changes its own); every component is
// looked up ignoring letter case, by its 8.3 alias or by its own name; and a
// host path turns into a DOS path of 8.3 names.
#include "machine/dos/dos_path.h"
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "machine/dos/dos.h"
#include "machine/dos/dos_alias.h"
#include "machine/dos/dos_files.h"
#include "machine/pc/records.h"

namespace {

// The machine's current directory: its drive and the host components below
// that drive's directory ("/home/ann"; empty at the root).
struct CurrentDirectory {
  bool known = false;
  char drive = 'C';
  char path[HOST_PATH_BYTES] = "";
};
PIXORRA_RECORD(the_machine, CurrentDirectory, current);

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool append(HostPath* p, const char* text, size_t n) {
  if (p->length + n + 1 > HOST_PATH_BYTES) return false;
  std::memcpy(p->text + p->length, text, n);
  p->length += n;
  p->text[p->length] = '\0';
  return true;
}

// The machine starts in the host's working directory, on drive C:; in the
// root of C: when that directory lies outside the folder of C:.
void ensure_current() {
  if (current.known) return;
  current.known = true;
  char host[HOST_PATH_BYTES];
  std::string folded, rest;
  char drive = 0;
  if (getcwd(host, sizeof host) == nullptr || !fold_host_path(host, &folded)) return;
  if (!drive_of_host_path(folded, &drive, &rest) || drive != 'C') return;
  std::snprintf(current.path, sizeof current.path, "%s", rest.c_str());
}

// The names of a host directory by their upper-case form, each with the
// first host name of that form in byte order.  Resolving a path looks up
// every directory along it, so listings of recent directories are kept.  A
// kept listing stands while the directory's modification time is the one it
// had and the program has changed no file since.  A name added within the
// same step of the file system's time stamps would not change that time: a
// listing read when its directory had just changed (is unsettled) stands
// only for a moment, enough for the lookups of one command or of start-up.
struct NameListing {
  struct timespec modified;
  uint64_t changes;
  bool settled;
  int64_t read_ms;  // when it was read, on the host's steady clock
  std::unordered_map<std::string, std::string> host_of;
  std::vector<std::string> names;  // every entry but "." and "..", in byte order (for the aliases)
};
constexpr size_t MAX_LISTINGS = 256;
constexpr size_t MAX_LISTED_NAMES = 1u << 19;  // over all kept listings
constexpr time_t LISTING_SETTLED_SECONDS = 2;
constexpr int64_t UNSETTLED_STANDS_MS = 100;
struct Listings {
  std::map<std::pair<uint64_t, uint64_t>, NameListing> kept;
  size_t names = 0;
  NameListing unkept;  // too large to keep: read for one lookup
};
PIXORRA_RECORD(the_machine, Listings, listings);

int64_t steady_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool read_listing(const char* host, NameListing* listing) {
  DIR* dir = opendir(host);
  if (dir == nullptr) return false;
  listing->host_of.clear();
  listing->names.clear();
  while (const dirent* entry = readdir(dir)) {
    std::string key = entry->d_name;
    for (char& c : key) c = dos_upper(c);
    auto [at, added] = listing->host_of.try_emplace(key, entry->d_name);
    if (!added && std::strcmp(entry->d_name, at->second.c_str()) < 0) at->second = entry->d_name;
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      listing->names.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  std::sort(listing->names.begin(), listing->names.end());
  return true;
}

bool still_stands(const NameListing& l, const struct stat& info) {
  return l.changes == dos_change_count() && l.modified.tv_sec == info.st_mtim.tv_sec &&
         l.modified.tv_nsec == info.st_mtim.tv_nsec && (l.settled || steady_ms() - l.read_ms < UNSETTLED_STANDS_MS);
}

// The listing of the directory whose status is info: a kept one that still
// stands, else (when read) one read now; nullptr when there is none.
const NameListing* listing_of(const HostPath& directory, const struct stat& info, bool read) {
  const char* host = host_text(directory);
  const std::pair<uint64_t, uint64_t> key{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  auto kept = listings.kept.find(key);
  if (kept != listings.kept.end()) {
    if (still_stands(kept->second, info)) return &kept->second;
    listings.names -= kept->second.host_of.size();
    listings.kept.erase(kept);
  }
  if (!read) return nullptr;
  NameListing& unkept = listings.unkept;
  if (!read_listing(host, &unkept)) return nullptr;
  if (unkept.host_of.size() > MAX_LISTED_NAMES / 4) return &unkept;
  if (listings.kept.size() >= MAX_LISTINGS || listings.names + unkept.host_of.size() > MAX_LISTED_NAMES) {
    listings.kept.clear();
    listings.names = 0;
  }
  NameListing& listing = listings.kept[key];
  listing.host_of = std::move(unkept.host_of);
  listing.names = std::move(unkept.names);
  unkept.host_of.clear();
  unkept.names.clear();
  listing.modified = info.st_mtim;
  listing.changes = dos_change_count();
  listing.settled = info.st_mtim.tv_sec + LISTING_SETTLED_SECONDS < std::time(nullptr);
  listing.read_ms = steady_ms();
  listings.names += listing.host_of.size();
  return &listing;
}

bool has_lower_case(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') return true;
  }
  return false;
}

bool listed_name(const NameListing* listing, const std::string& dos, char* name) {
  const auto found = listing->host_of.find(dos);
  if (found == listing->host_of.end() || found->second.size() >= HOST_NAME_BYTES) return false;
  std::memcpy(name, found->second.c_str(), found->second.size() + 1);
  return true;
}

// The host name of `component` inside `directory` (whose status is info):
// the host name its alias stands for; the exact name when it exists and is
// upper case (so first among its case twins, as upper case sorts first);
// else the first (in byte order) that equals it ignoring case.
bool find_host_name(const HostPath& directory, const struct stat& info, const char* component, char* name) {
  size_t n = std::strlen(component);
  if (n >= HOST_NAME_BYTES) return false;
  std::string dos = component;
  for (char& c : dos) c = dos_upper(c);
  std::string host;
  if (host_name_of(directory, dos, &host)) {
    if (host.size() >= HOST_NAME_BYTES) return false;
    std::memcpy(name, host.c_str(), host.size() + 1);
    return true;
  }
  if (const NameListing* kept = listing_of(directory, info, false); kept != nullptr) {
    return listed_name(kept, dos, name);
  }
  HostPath probe = directory;
  struct stat entry;
  if (!has_lower_case(component) && append(&probe, "/", 1) && append(&probe, component, n) &&
      lstat(probe.text, &entry) == 0) {
    std::memcpy(name, component, n + 1);
    return true;
  }
  const NameListing* listing = listing_of(directory, info, true);
  return listing != nullptr && listed_name(listing, dos, name);
}

bool is_directory(const char* host) {
  struct stat info;
  return stat(host, &info) == 0 && S_ISDIR(info.st_mode);
}

// Names the user typed, by host directory and their upper-case form: a file
// created under one of them gets it as typed.  A long run of typed names
// starts the table afresh rather than filling the memory.
constexpr size_t MAX_TYPED_NAMES = 256;
using TypedNames = std::map<std::pair<std::string, std::string>, std::string>;
PIXORRA_RECORD(the_machine, TypedNames, typed_names);

std::string upper_case(const char* text) {
  std::string s = text;
  for (char& c : s) c = dos_upper(c);
  return s;
}

// The host name a new entry `component` of `directory` is created under:
// as the user typed it, else in lower case.
bool new_host_name(const HostPath& directory, const char* component, char* name) {
  const size_t n = std::strlen(component);
  if (n >= HOST_NAME_BYTES) return false;
  const auto typed = typed_names.find({host_text(directory), upper_case(component)});
  if (typed != typed_names.end() && typed->second.size() == n) {
    std::memcpy(name, typed->second.c_str(), n + 1);
    return true;
  }
  for (size_t i = 0; i <= n; ++i) name[i] = dos_lower(component[i]);
  return true;
}

// One component of a DOS path onto the host path built so far.
bool step(HostPath* p, const char* component, bool last, Resolve how) {
  if (std::strcmp(component, ".") == 0) return true;
  if (std::strcmp(component, "..") == 0) {
    while (p->length > p->root_length && p->text[p->length - 1] != '/') --p->length;
    if (p->length > p->root_length) --p->length;
    p->text[p->length] = '\0';
    return true;
  }
  struct stat info;
  if (stat(host_text(*p), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  char name[HOST_NAME_BYTES];
  if (!find_host_name(*p, info, component, name)) {
    if (!last || how != Resolve::Create || p->read_only || !new_host_name(*p, component, name)) return false;
  }
  return append(p, "/", 1) && append(p, name, std::strlen(name));
}

// Where a DOS path starts: its drive's root, or the current directory for a
// relative path on the current drive.  Sets *rest past the drive prefix.
bool start_point(const char* dos_path, const char** rest, HostPath* out) {
  ensure_current();
  char drive = current.drive;
  const char* p = dos_path;
  if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
    drive = dos_upper(p[0]);
    p += 2;
  }
  *rest = p;
  if (!drive_root(drive, out)) return false;
  if (is_separator(*p) || drive != current.drive) return true;
  return append(out, current.path, std::strlen(current.path));
}

bool exists_in(const HostPath& directory, const std::string& name) {
  HostPath probe = directory;
  struct stat info;
  return append(&probe, "/", 1) && append(&probe, name.c_str(), name.size()) && lstat(probe.text, &info) == 0;
}

// The DOS form of host components ("/a/b", or "a/b") below the host
// directory `at`: every entry that exists by its DOS name, the rest as DOS
// shortens a new name; each as "\NAME" onto dos.
bool append_dos_components(HostPath at, const char* components, std::string* dos) {
  bool exists = true;
  const char* s = components;
  while (*s != '\0') {
    while (*s == '/') ++s;
    const char* end = s;
    while (*end != '\0' && *end != '/') ++end;
    const std::string host(s, static_cast<size_t>(end - s));
    s = end;
    if (host.empty()) continue;
    exists = exists && is_directory(host_text(at)) && exists_in(at, host);
    if (exists) {
      *dos += "\\" + dos_name_of(at, host.c_str());
      if (!append(&at, "/", 1) || !append(&at, host.c_str(), host.size())) return false;
    } else {
      *dos += "\\" + short_dos_form(host.c_str());
    }
  }
  return true;
}

// Host path text to its DOS form on the drive that holds it, "." and ".."
// folded; false when no drive holds it.
bool host_to_dos_absolute(const char* host_path, char* buffer, size_t size) {
  std::string folded, rest;
  char drive = 0;
  HostPath root;
  if (!fold_host_path(host_path, &folded) || !drive_of_host_path(folded, &drive, &rest) ||
      !drive_root(drive, &root)) {
    return false;
  }
  std::string dos = std::string(1, drive) + ":";
  if (!append_dos_components(root, rest.c_str(), &dos)) return false;
  if (dos.size() == 2) dos += "\\";
  if (dos.size() + 1 > size) return false;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return true;
}

}  // namespace

char dos_upper(char c) { return static_cast<char>(dos_toupper(static_cast<unsigned char>(c))); }
char dos_lower(char c) { return static_cast<char>(dos_tolower(static_cast<unsigned char>(c))); }

bool host_folder_holds(const char* directory, const char* name) {
  HostPath folder{};
  const size_t n = std::strlen(directory);
  struct stat info;
  if (n >= sizeof folder.text || stat(directory, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  std::memcpy(folder.text, directory, n + 1);
  folder.length = std::strcmp(directory, "/") == 0 ? 0 : n;
  const NameListing* listing = listing_of(folder, info, true);
  return listing != nullptr && listing->host_of.count(upper_case(name)) > 0;
}

namespace {
// The directory's listing, kept or read now; nullptr when there is none.
const NameListing* listing_at(const HostPath& directory) {
  struct stat info;
  return stat(host_text(directory), &info) == 0 ? listing_of(directory, info, true) : nullptr;
}
}  // namespace

const std::vector<std::string>* listed_host_names(const HostPath& directory) {
  const NameListing* listing = listing_at(directory);
  return listing != nullptr ? &listing->names : nullptr;
}

bool first_of_twins(const HostPath& directory, const char* host_name) {
  const NameListing* listing = listing_at(directory);
  if (listing == nullptr) return true;
  const auto found = listing->host_of.find(upper_case(host_name));
  return found == listing->host_of.end() || found->second == host_name;
}

bool dos_name_equal(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (dos_upper(*a) != dos_upper(*b)) return false;
  }
  return *a == *b;
}

bool host_read_only(const char* host, const struct stat& info) {
  return (info.st_mode & 0222) == 0 || access(host, W_OK) != 0;
}

const char* host_text(const HostPath& path) { return path.length == 0 ? "/" : path.text; }

bool is_drive_root(const HostPath& path) { return path.length == path.root_length; }

bool resolve_dos_path(const char* dos_path, Resolve how, HostPath* out) {
  const char* p;
  if (!start_point(dos_path, &p, out)) return false;
  while (*p != '\0') {
    while (is_separator(*p)) ++p;
    const char* end = p;
    while (*end != '\0' && !is_separator(*end)) ++end;
    size_t n = static_cast<size_t>(end - p);
    if (n >= HOST_NAME_BYTES) return false;
    if (n > 0) {
      char component[HOST_NAME_BYTES];
      std::memcpy(component, p, n);
      component[n] = '\0';
      const char* after = end;
      while (is_separator(*after)) ++after;
      if (!step(out, component, *after == '\0', how)) return false;
    }
    p = end;
  }
  return true;
}

bool resolve_search_pattern(const char* pattern, HostPath* directory, char* last, size_t size) {
  const char* name = pattern;
  if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':') name += 2;
  for (const char* s = name; *s != '\0'; ++s) {
    if (is_separator(*s)) name = s + 1;
  }
  size_t n = std::strlen(name);
  if (n >= size) return false;
  std::memcpy(last, name, n + 1);
  char dir_part[HOST_PATH_BYTES];
  size_t d = static_cast<size_t>(name - pattern);
  if (d >= sizeof dir_part) return false;
  std::memcpy(dir_part, pattern, d);
  dir_part[d] = '\0';
  return resolve_dos_path(dir_part, Resolve::Existing, directory) && is_directory(host_text(*directory));
}


bool dos_getcwd(char* buffer, size_t size) {
  ensure_current();
  HostPath root;
  std::string dos = std::string(1, current.drive) + ":";
  if (!drive_root(current.drive, &root) || !append_dos_components(root, current.path, &dos)) return false;
  if (dos.size() == 2) dos += "\\";
  if (dos.size() + 1 > size) return false;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return true;
}

bool dos_chdir(const char* path) {
  HostPath p;
  if (!resolve_dos_path(path, Resolve::Existing, &p) || !is_directory(host_text(p))) return false;
  const char* p_text = path;
  char drive = current.drive;
  if (((p_text[0] >= 'A' && p_text[0] <= 'Z') || (p_text[0] >= 'a' && p_text[0] <= 'z')) && p_text[1] == ':') {
    drive = dos_upper(p_text[0]);
  }
  current.drive = drive;
  std::memcpy(current.path, p.text + p.root_length, p.length - p.root_length + 1);
  return true;
}

bool host_to_dos_path(const char* host_path, char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  if (std::strchr(host_path, '/') == nullptr) {
    // A bare name: the DOS name of the entry in the current directory, else
    // the name as DOS shortens it.
    std::string dos = host_path;
    HostPath here;
    if (dos != "." && dos != ".." && !dos.empty()) {
      dos = resolve_dos_path(".", Resolve::Existing, &here) && exists_in(here, dos) ? dos_name_of(here, host_path)
                                                                                 : short_dos_form(host_path);
    }
    if (dos.size() >= size) return false;
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return true;
  }
  if (host_to_dos_absolute(host_path, buffer, size)) return true;
  buffer[0] = '\0';
  return false;
}

bool dos_host_path(const char* dos_path, char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  HostPath host;
  if (!resolve_dos_path(dos_path, Resolve::Existing, &host)) return false;
  const char* text = host_text(host);
  const size_t n = std::strlen(text);
  if (n >= size) return false;
  std::memcpy(buffer, text, n + 1);
  return true;
}

bool dos_short_name(const char* dos_path, char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  const char* last = dos_path;
  for (const char* c = dos_path; *c != '\0'; ++c) {
    if (is_separator(*c) || *c == ':') last = c + 1;
  }
  if (*last == '\0') return false;
  std::string dos;
  HostPath host;
  if (resolve_dos_path(dos_path, Resolve::Existing, &host)) {
    // The entry's own name is the part of the host path after its last "/".
    const char* slash = std::strrchr(host.text, '/');
    HostPath directory = host;
    directory.length = slash == nullptr ? 0 : static_cast<size_t>(slash - host.text);
    directory.text[directory.length] = '\0';
    dos = dos_name_of(directory, slash == nullptr ? host.text : slash + 1);
  } else {
    dos = short_dos_form(last);
  }
  if (dos.empty() || dos.size() >= size) return false;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return true;
}

bool dos_name_as_typed(const char* dos_path) {
  const char* name = dos_path;
  for (const char* c = dos_path; *c != '\0'; ++c) {
    if (is_separator(*c) || *c == ':') name = c + 1;
  }
  const size_t n = std::strlen(name);
  if (n == 0 || n >= HOST_NAME_BYTES || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  const std::string directory(dos_path, static_cast<size_t>(name - dos_path));
  HostPath host;
  if (!resolve_dos_path(directory.empty() ? "." : directory.c_str(), Resolve::Existing, &host) ||
      !is_directory(host_text(host))) {
    return false;
  }
  if (typed_names.size() >= MAX_TYPED_NAMES) typed_names.clear();
  typed_names[{host_text(host), upper_case(name)}] = name;
  return true;
}

bool dos_data_directory(char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  std::string data;
  return host_data_directory(&data) && host_to_dos_absolute(data.empty() ? "/" : data.c_str(), buffer, size);
}

bool dos_file_identity(const char* path, DosFileIdentity* identity) {
  HostPath p;
  struct stat info;
  if (!resolve_dos_path(path, Resolve::Existing, &p) || stat(host_text(p), &info) != 0) return false;
  identity->device = static_cast<uint64_t>(info.st_dev);
  identity->inode = static_cast<uint64_t>(info.st_ino);
  return true;
}
