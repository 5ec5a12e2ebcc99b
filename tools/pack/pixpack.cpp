// pixpack: builds a resource archive (ONLY.ONE, DATA.ONE, ...) from files.
//   pixpack ARCHIVE [FILE | --name NAME=FILE]...
// A member is named after its file's base name in upper case unless --name
// gives the name.  The archive is written beside its final name and renamed
// into place only when complete.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "files/lookup/archive_format.h"

namespace {
struct Member {
  std::string name;
  std::string path;
  std::vector<char> data;
};

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void put32(std::vector<char>& out, int64_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
}

int usage() {
  std::fprintf(stderr,
               "usage: pixpack ARCHIVE [FILE | --name NAME=FILE]...\n"
               "  Packs the files into the resource archive ARCHIVE.  A member is named\n"
               "  after its file's base name in upper case, or NAME with --name.\n");
  return 2;
}

// The members from the command line; false (with a message) on a bad one.
bool parse_members(int argc, char** argv, std::vector<Member>& members) {
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    Member m;
    if (arg == "--name") {
      if (++i >= argc) {
        usage();
        return false;
      }
      std::string pair = argv[i];
      size_t eq = pair.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size()) {
        std::fprintf(stderr, "pixpack: --name wants NAME=FILE, not '%s'\n", pair.c_str());
        return false;
      }
      m.name = pair.substr(0, eq);
      m.path = pair.substr(eq + 1);
    } else {
      m.path = arg;
      m.name = upper(base_name(arg));
    }
    members.push_back(std::move(m));
  }
  return true;
}

// Names the archive reader can find: not empty, not too long, no two alike
// (the reader compares names without regard to letter case).
bool check_names(const std::vector<Member>& members) {
  std::set<std::string> seen;
  for (const Member& m : members) {
    if (m.name.empty() || m.name.size() >= static_cast<size_t>(ARCHIVE_NAME_BYTES)) {
      std::fprintf(stderr, "pixpack: member name of '%s' is empty or too long\n", m.path.c_str());
      return false;
    }
    if (!seen.insert(lower(m.name)).second) {
      std::fprintf(stderr, "pixpack: member name '%s' given twice\n", m.name.c_str());
      return false;
    }
  }
  return true;
}

bool read_members(std::vector<Member>& members) {
  for (Member& m : members) {
    std::ifstream in(m.path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "pixpack: cannot read '%s'\n", m.path.c_str());
      return false;
    }
    m.data.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
      std::fprintf(stderr, "pixpack: cannot read '%s'\n", m.path.c_str());
      return false;
    }
  }
  return true;
}

// The whole archive: header, the entries, then the members' data in order.
bool build_archive(const std::vector<Member>& members, std::vector<char>& out) {
  int64_t offset = ARCHIVE_HEADER_BYTES + int64_t{ARCHIVE_ENTRY_BYTES} * static_cast<int64_t>(members.size());
  out = {'O', 'O'};
  put32(out, static_cast<int64_t>(members.size()));
  for (const Member& m : members) {
    size_t start = out.size();
    for (char c : m.name) out.push_back(static_cast<char>(archive_name_byte(static_cast<uint8_t>(c))));
    out.resize(start + ARCHIVE_NAME_BYTES, 0);
    int64_t length = static_cast<int64_t>(m.data.size());
    if (offset + length > INT32_MAX) {
      std::fprintf(stderr, "pixpack: the archive would pass 2 GB\n");
      return false;
    }
    put32(out, offset);
    put32(out, length);
    offset += length;
  }
  for (const Member& m : members) out.insert(out.end(), m.data.begin(), m.data.end());
  return true;
}

bool write_archive(const std::string& path, const std::vector<char>& bytes) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      std::fprintf(stderr, "pixpack: cannot write '%s'\n", path.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "pixpack: cannot write '%s'\n", path.c_str());
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || argv[1][0] == '-') return usage();
  std::vector<Member> members;
  std::vector<char> archive;
  if (!parse_members(argc, argv, members) || !check_names(members) || !read_members(members) ||
      !build_archive(members, archive) || !write_archive(argv[1], archive)) {
    return 1;
  }
  return 0;
}
