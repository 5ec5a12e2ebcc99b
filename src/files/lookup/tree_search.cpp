// The tree search behind open_from_tree: depth first through the DOS
// directory search, descending into each subdirectory as it is met.  It
// visits every host directory at most once (links may loop back), goes no
// deeper than MAX_TREE_DEPTH levels and gives up after a fixed number of
// directories and entries, so it ends soon on any tree, even one started at
// the root of a whole system.  The DOS search leaves out system directories,
// which the machine makes of the host's pseudo file systems.
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include "files/lookup/lookup.h"
#include "machine/dos/dos.h"
#include "machine/pc/records.h"

PIXORRA_RECORD(program, bool, tree_search_found) = false;
PIXORRA_RECORD(program, TreeMisses, tree_misses);

namespace {

constexpr int MAX_TREE_DEPTH = 32;
constexpr size_t MAX_TREE_DIRECTORIES = 2048;
constexpr size_t MAX_TREE_ENTRIES = 65536;

using Identity = std::pair<uint64_t, uint64_t>;

struct TreeWalk {
  std::set<Identity> visited;
  size_t entries = 0;
  bool exhausted = false;  // the budget is spent: the search ends
};

char lower(char c) { return static_cast<char>(dos_tolower(static_cast<unsigned char>(c))); }

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

bool is_dots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// "<directory>\<name>" into a TREE_NAME_BYTES buffer; false when it does not fit.
bool join(const char* directory, const char* name, char* out) {
  return std::snprintf(out, TREE_NAME_BYTES, "%s\\%s", directory, name) < TREE_NAME_BYTES;
}

// Whether this directory is new to the walk (and may be searched).
bool first_visit(TreeWalk* walk, const char* directory) {
  DosFileIdentity id;
  if (walk->visited.size() >= MAX_TREE_DIRECTORIES) walk->exhausted = true;
  if (walk->exhausted || !dos_file_identity(directory, &id)) return false;
  return walk->visited.insert({id.device, id.inode}).second;
}

void search_directory(TreeWalk* walk, const char* directory, char* name, int depth) {
  if (tree_search_found || !first_visit(walk, directory)) return;
  char lowered[TREE_NAME_BYTES], pattern[TREE_NAME_BYTES];
  size_t n = std::strlen(directory);
  if (n >= sizeof lowered) return;
  for (size_t i = 0; i <= n; ++i) lowered[i] = lower(directory[i]);
  if (!join(lowered, "*.*", pattern)) return;
  DosFindData data;
  if (dos_find_first(pattern, DOS_ATTR_DIRECTORY, &data) != 0) return;
  do {
    if (++walk->entries > MAX_TREE_ENTRIES) walk->exhausted = true;
    char path[TREE_NAME_BYTES];
    if (data.attributes & DOS_ATTR_DIRECTORY) {
      if (!is_dots(data.name) && depth < MAX_TREE_DEPTH && join(directory, data.name, path)) {
        search_directory(walk, path, name, depth + 1);
      }
    } else if (equal_ignoring_case(data.name, name) && join(lowered, data.name, path)) {
      for (char* c = path; *c != '\0'; ++c) *c = lower(*c);
      std::memcpy(name, path, std::strlen(path) + 1);
      tree_search_found = true;
    }
  } while (!tree_search_found && !walk->exhausted && dos_find_next(&data) == 0);
  dos_find_close(&data);
}

// The misses stand for the current directory as long as no file has been
// written, renamed or removed since they were found.
void check_misses() {
  DosFileIdentity here{};
  dos_file_identity(".", &here);
  const uint64_t changes = dos_change_count();
  if (here.device == tree_misses.device && here.inode == tree_misses.inode && changes == tree_misses.changes) return;
  tree_misses.names.clear();
  tree_misses.device = here.device;
  tree_misses.inode = here.inode;
  tree_misses.changes = changes;
}

std::string lowered_name(const char* name) {
  std::string s = name;
  for (char& c : s) c = lower(c);
  return s;
}

}  // namespace

void search_tree(const char* directory, char* name) {
  TreeWalk walk;
  search_directory(&walk, directory, name, 0);
}

bool known_missing(const char* name) {
  check_misses();
  return tree_misses.names.count(lowered_name(name)) != 0;
}

void note_missing(const char* name) {
  check_misses();
  if (tree_misses.names.size() < MAX_TREE_MISSES) tree_misses.names.insert(lowered_name(name));
}
