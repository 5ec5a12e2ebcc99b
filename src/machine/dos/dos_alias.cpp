// 8.3 aliases: up to six letters and digits of the name (before its last
// dot, leading dots dropped), "~", a number, and up to three letters and
// digits of the last extension.  A host name that is a valid 8.3 name upper
// cased keeps it; of names that differ only in case the first in byte order
// keeps it and the others get aliases.  Numbers go to the names of a
// directory in byte order, each the lowest one not taken.
//
// Numbering by order alone would let an alias move to another file when a
// name is added while the program runs, and a save by that alias would then
// replace the wrong file.  So the register keeps every alias this run has
// handed out, per host directory, and it goes on naming the same host name.
#include "machine/dos/dos_alias.h"
#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include "machine/pc/records.h"

namespace {

constexpr size_t BASIS_CHARS = 6;
constexpr size_t EXTENSION_CHARS = 3;
// Past this many remembered aliases new ones are no longer kept: the names of
// a huge tree cannot fill the memory.
constexpr size_t MAX_REMEMBERED = 1u << 18;

struct DirectoryAliases {
  std::unordered_map<std::string, std::string> host_of;   // alias -> host name
  std::unordered_map<std::string, std::string> alias_of;  // host name -> alias
};

// The aliases handed out in this run, by host directory (device, inode).
struct AliasRegister {
  std::map<std::pair<uint64_t, uint64_t>, DirectoryAliases> directories;
  size_t count = 0;
};
PIXORRA_RECORD(the_machine, AliasRegister, alias_register);

bool is_letter_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Characters a DOS name may hold besides letters and digits.
bool is_name_char(char c) { return is_letter_or_digit(c) || (c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr); }

std::string upper(const std::string& text) {
  std::string s = text;
  for (char& c : s) c = dos_upper(c);
  return s;
}

// The name without its leading dots, split at its last dot.
void split_host_name(const char* host_name, std::string* name, std::string* extension) {
  std::string s = host_name;
  s.erase(0, s.find_first_not_of('.'));
  const size_t dot = s.rfind('.');
  *name = dot == std::string::npos ? s : s.substr(0, dot);
  *extension = dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

// The first `limit` characters of text that pass `keep`, upper-cased.
template <typename Keep>
std::string kept(const std::string& text, size_t limit, Keep keep) {
  std::string out;
  for (char c : text) {
    if (out.size() >= limit) break;
    if (keep(c)) out += dos_upper(c);
  }
  return out;
}

// The directory's entry in the register; nullptr when the directory cannot
// be told apart from others.
DirectoryAliases* registered(const HostPath& directory, bool create) {
  struct stat info;
  if (stat(host_text(directory), &info) != 0) return nullptr;
  const std::pair<uint64_t, uint64_t> key{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  auto found = alias_register.directories.find(key);
  if (found != alias_register.directories.end()) return &found->second;
  return create ? &alias_register.directories[key] : nullptr;
}

// Gives out the lowest free alias of each name, in order; an alias is free
// when no other name holds it and the run has not handed it out.
struct AliasMaker {
  const DirectoryAliases* known;
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, unsigned> next_number;  // by basis and extension

  bool take(const std::string& name) { return known->host_of.count(name) == 0 && taken.insert(name).second; }

  std::string make(const std::string& host) {
    std::string name, extension;
    split_host_name(host.c_str(), &name, &extension);
    const std::string basis = kept(name, BASIS_CHARS, is_letter_or_digit);
    const std::string tail = kept(extension, EXTENSION_CHARS, is_letter_or_digit);
    unsigned& number = next_number.try_emplace(basis + "." + tail, 1u).first->second;
    for (;; ++number) {
      const std::string digits = std::to_string(number);
      if (digits.size() > 7) return std::string();  // ten million of one basis: no name left
      std::string alias = basis.substr(0, std::min(basis.size(), 7 - digits.size())) + "~" + digits;
      if (!tail.empty()) alias += "." + tail;
      if (take(alias)) {
        ++number;
        return alias;
      }
    }
  }
};

void remember(DirectoryAliases* known, const std::string& host, const std::string& alias) {
  if (alias.empty() || alias_register.count >= MAX_REMEMBERED || known->alias_of.count(host) != 0) return;
  known->alias_of[host] = alias;
  known->host_of[alias] = host;
  ++alias_register.count;
}

}  // namespace

bool fits_dos_name(const char* host_name) {
  const char* dot = std::strchr(host_name, '.');
  const size_t n = std::strlen(host_name);
  const size_t name_length = dot == nullptr ? n : static_cast<size_t>(dot - host_name);
  if (name_length < 1 || name_length > 8) return false;
  if (dot != nullptr && (n - name_length - 1 < 1 || n - name_length - 1 > 3)) return false;
  for (const char* c = host_name; *c != '\0'; ++c) {
    if (c != dot && !is_name_char(*c)) return false;
  }
  return true;
}

std::string short_dos_form(const char* host_name) {
  if (fits_dos_name(host_name)) return upper(host_name);
  std::string name, extension;
  split_host_name(host_name, &name, &extension);
  std::string out = kept(name, 8, is_name_char);
  if (out.empty()) out.push_back('_');
  const std::string tail = kept(extension, EXTENSION_CHARS, is_name_char);
  return tail.empty() ? out : out + "." + tail;
}

std::vector<DosName> directory_dos_names(const HostPath& directory) {
  static const std::vector<std::string> no_names;
  const std::vector<std::string>* listed = listed_host_names(directory);
  const std::vector<std::string>& names = listed != nullptr ? *listed : no_names;
  DirectoryAliases none;
  const DirectoryAliases* known = registered(directory, false);
  AliasMaker maker{known != nullptr ? known : &none, {}, {}};
  maker.taken.reserve(names.size());
  std::vector<DosName> out(names.size());
  std::vector<size_t> need_alias;
  for (size_t i = 0; i < names.size(); ++i) {
    out[i].host = names[i];
    if (auto found = maker.known->alias_of.find(names[i]); found != maker.known->alias_of.end()) {
      out[i].dos = found->second;
      out[i].alias = true;
    } else if (fits_dos_name(names[i].c_str()) && maker.take(upper(names[i]))) {
      out[i].dos = upper(names[i]);
    } else {
      need_alias.push_back(i);
    }
  }
  for (size_t i : need_alias) {
    out[i].dos = maker.make(names[i]);
    out[i].alias = true;
  }
  return out;
}

void remember_aliases(const HostPath& directory, const std::vector<const DosName*>& names) {
  if (names.empty()) return;
  DirectoryAliases* known = registered(directory, true);
  if (known == nullptr) return;
  for (const DosName* name : names) {
    if (name->alias) remember(known, name->host, name->dos);
  }
}

std::string dos_name_of(const HostPath& directory, const char* host_name) {
  const bool fits = fits_dos_name(host_name);
  const std::string plain = upper(host_name);
  // An upper-case name comes first among its case twins, and only a name
  // with a "~" can be taken by an alias.
  if (fits && plain == host_name && plain.find('~') == std::string::npos) return plain;
  if (const DirectoryAliases* known = registered(directory, false); known != nullptr) {
    if (auto found = known->alias_of.find(host_name); found != known->alias_of.end()) return found->second;
    if (fits && known->host_of.count(plain) == 0 && first_of_twins(directory, host_name)) return plain;
  } else if (fits && first_of_twins(directory, host_name)) {
    return plain;
  }
  for (const DosName& entry : directory_dos_names(directory)) {
    if (entry.host != host_name) continue;
    remember_aliases(directory, {&entry});
    return entry.dos;
  }
  return short_dos_form(host_name);
}

bool host_name_of(const HostPath& directory, const std::string& dos, std::string* host) {
  if (dos.find('~') == std::string::npos) return false;
  if (const DirectoryAliases* known = registered(directory, false); known != nullptr) {
    if (auto found = known->host_of.find(dos); found != known->host_of.end()) {
      *host = found->second;
      return true;
    }
  }
  for (const DosName& entry : directory_dos_names(directory)) {
    if (entry.dos != dos) continue;
    remember_aliases(directory, {&entry});
    *host = entry.host;
    return true;
  }
  return false;
}

