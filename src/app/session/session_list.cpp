// Writing and reading the kept session's list.  The reader trusts nothing:
// it looks at whole lines only, and a value goes into its field only when
// it fits there.
#include "app/session/session_list.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include "machine/dos/dos_path.h"

namespace {
// The whole first line must match, version number included, so changing it makes the reader refuse
// every list kept before. A new fact can come as a new keyword line instead, since parse_line
// passes over keywords it does not know.
constexpr std::string_view HEADING = "PIXORRA SESSION 1";

// A line feed left in a name would end its line early, and a bare "%" could read back as a code,
// so "A%B" goes out as "A%25B". Bytes from 128 up pass unchanged; the unsigned copy keeps them
// from counting as below 32.
void append_escaped(std::string& out, const char* value) {
  for (const char* c = value; *c != '\0'; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (u < 32 || u == '%' || u == 127) {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", u);
      out += code;
    } else {
      out += *c;
    }
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value unescaped into field (size bytes with the terminator); false
// when it does not fit.
bool unescape(std::string_view value, char* field, size_t size) {
  size_t n = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // A "%" without two hex digits after it stays as it stands.
    if (c == '%' && i + 2 < value.size() && hex_digit(value[i + 1]) >= 0 && hex_digit(value[i + 2]) >= 0) {
      c = static_cast<char>(hex_digit(value[i + 1]) * 16 + hex_digit(value[i + 2]));
      i += 2;
    }
    // A coded zero would cut the text short, so it fails the value. The size test leaves a byte
    // for the terminator: a 13-byte name field takes 12 characters.
    if (c == '\0' || n + 1 >= size) return false;
    field[n++] = c;
  }
  field[n] = '\0';
  return true;
}

// "<keyword> <slot 1-5> <value>": the slot index and the value.
bool slot_value(std::string_view rest, int& slot, std::string_view& value) {
  // The slot is a single digit, so this form holds only while SLOT_COUNT is at most 9.
  if (rest.size() < 2 || rest[0] < '1' || rest[0] > '0' + SLOT_COUNT || rest[1] != ' ') return false;
  slot = rest[0] - '1';
  value = rest.substr(2);
  return true;
}

// A whole number of at most `digits` digits in the base.
bool whole_number(std::string_view text, int base, size_t digits, uint64_t& value) {
  // The digit limit stands in for an overflow check: 18 decimal digits fit even a signed 64-bit
  // number, and 16 hex digits fill 64 bits exactly.
  if (text.empty() || text.size() > digits) return false;
  value = 0;
  for (char c : text) {
    const int d = hex_digit(c);
    if (d < 0 || d >= base) return false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return true;
}

// No slash and no ".." gets through, so a name from the list cannot lead into another folder.
bool kept_file_name(std::string_view name) {
  if (name.empty() || name.size() > 15) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.')) return false;
  }
  return name.find("..") == std::string_view::npos;
}

// "FILE <name> <length> <digest>"
void parse_file(std::string_view rest, SessionFacts& facts) {
  const size_t a = rest.find(' ');
  // With no first blank, a + 1 would wrap to 0, so b takes over the npos instead.
  const size_t b = a == std::string_view::npos ? a : rest.find(' ', a + 1);
  if (b == std::string_view::npos || facts.files.size() >= MOST_KEPT_FILES) return;
  KeptFile file;
  // For "slot1.pix 7175 03ab47c1e9f20d66", a is 9, b is 14 and the size 31, which leaves 31 - 14 -
  // 1 = 16 digits for the digest.
  if (!kept_file_name(rest.substr(0, a)) || !whole_number(rest.substr(a + 1, b - a - 1), 10, 18, file.length) ||
      rest.size() - b - 1 != 16 || !whole_number(rest.substr(b + 1), 16, 16, file.hash)) {
    return;
  }
  file.name = rest.substr(0, a);
  facts.files.push_back(file);
}

// True means the keyword belongs here, even if its value was bad; a bad SERIAL or TIME leaves the
// field as it was.
bool parse_fact(std::string_view keyword, std::string_view rest, SessionFacts& facts) {
  uint64_t value = 0;
  if (keyword == "SERIAL") {
    if (whole_number(rest, 10, 18, value)) facts.serial = value;
  } else if (keyword == "TIME") {
    if (whole_number(rest, 10, 18, value)) facts.time = static_cast<int64_t>(value);
  } else if (keyword == "FINGERPRINT") {
    facts.fingerprinted = rest.size() == 16 && whole_number(rest, 16, 16, value);
    if (facts.fingerprinted) facts.fingerprint = value;
  } else if (keyword == "FILE") {
    parse_file(rest, facts);
  } else {
    return false;
  }
  return true;
}

void parse_line(std::string_view line, SessionList& list) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return;
  const std::string_view keyword = line.substr(0, space), rest = line.substr(space + 1);
  int slot = 0;
  std::string_view value;
  if (parse_fact(keyword, rest, list.facts)) return;
  if (keyword == "CURRENT") {
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '0' + SLOT_COUNT) list.current_slot = rest[0] - '1';
  } else if (keyword == "NAME" && slot_value(rest, slot, value)) {
    // The flag follows the last line for the slot: a later value that does not fit clears it and
    // leaves the field partly overwritten, so the field counts only while the flag is set.
    list.named[slot] = unescape(value, list.names[slot], sizeof list.names[slot]);
  } else if (keyword == "DIRECTORY" && slot_value(rest, slot, value)) {
    list.placed[slot] = unescape(value, list.directories[slot], sizeof list.directories[slot]);
  } else if (keyword == "HOSTDIRECTORY" && slot_value(rest, slot, value)) {
    list.hosted[slot] = unescape(value, list.host_directories[slot], sizeof list.host_directories[slot]);
  }
}
}  // namespace

std::string format_session_list(const Workspace& w, const SessionFacts& facts) {
  std::string out(HEADING);
  char fingerprint[32];
  // Padded to 16 digits because parse_fact refuses a shorter fingerprint.
  std::snprintf(fingerprint, sizeof fingerprint, "%016llx", static_cast<unsigned long long>(facts.fingerprint));
  // The reader takes digits only, so an unknown time of -1 is written as 0 and comes back as 0.
  out += "\nSERIAL " + std::to_string(facts.serial) + "\nTIME " + std::to_string(std::max<int64_t>(facts.time, 0)) +
         "\nFINGERPRINT " + fingerprint;
  out += "\nCURRENT " + std::to_string(w.current_slot + 1) + "\n";
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const std::string number = std::to_string(i + 1);
    out += "NAME " + number + " ";
    append_escaped(out, w.slots[i].name);
    out += "\nDIRECTORY " + number + " ";
    append_escaped(out, w.slots[i].directory);
    out += "\n";
    HostPath host;
    // A directory that does not resolve gets no HOSTDIRECTORY line, and hosted stays false when
    // the list is read.
    if (resolve_dos_path(w.slots[i].directory, Resolve::Existing, &host)) {
      out += "HOSTDIRECTORY " + number + " ";
      append_escaped(out, host_text(host));
      out += "\n";
    }
  }
  for (const KeptFile& file : facts.files) {
    char digest_text[32];
    std::snprintf(digest_text, sizeof digest_text, "%016llx", static_cast<unsigned long long>(file.hash));
    out += "FILE " + file.name + " " + std::to_string(file.length) + " " + digest_text + "\n";
  }
  return out;
}

bool parse_session_list(const char* text, size_t n, SessionList& list) {
  list = SessionList{};
  std::string_view rest(text, n);
  bool first = true;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a line feed is still read; without the npos case, end + 1 would wrap to
    // 0 and the loop would never finish.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != HEADING) return false;
      first = false;
      continue;
    }
    parse_line(line, list);
  }
  // Empty text has no heading, so it gives false too.
  return !first;
}
