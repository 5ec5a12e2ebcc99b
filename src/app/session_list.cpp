// Writing and reading the kept session's list.  The reader trusts nothing:
// it looks at whole lines only, and a value goes into its field only when
// it fits there.
#include "app/session_list.h"
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {
// Writes the current slot and each slot's name and directory as keyword lines, and reads them back
// into a SessionList. Escaping keeps a value on its own line, since a newline inside it becomes
// %0A; reading therefore splits at newlines first and unescapes afterwards. The named and placed
// flags record which fields hold a complete value, and restore_session copies only those.
constexpr std::string_view HEADING = "PIXORRA SESSION 1";

void append_escaped(std::string& out, const char* value) {
  for (const char* c = value; *c != '\0'; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    // The percent sign is escaped too, as %25, so that a name containing %41 comes back as written
    // and not as A.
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
    // Without two hex digits after it a percent sign stands for itself. For %25 the digits give 2
    // * 16 + 5 = 37, the percent sign again.
    if (c == '%' && i + 2 < value.size() && hex_digit(value[i + 1]) >= 0 && hex_digit(value[i + 2]) >= 0) {
      c = static_cast<char>(hex_digit(value[i + 1]) * 16 + hex_digit(value[i + 2]));
      i += 2;
    }
    // Refuses an escaped zero byte, which would end the string early, and keeps room for the
    // terminator: a 13-byte name takes at most 12 characters.
    if (c == '\0' || n + 1 >= size) return false;
    field[n++] = c;
  }
  field[n] = '\0';
  return true;
}

// "<keyword> <slot 1-5> <value>": the slot index and the value.
bool slot_value(std::string_view rest, int& slot, std::string_view& value) {
  if (rest.size() < 2 || rest[0] < '1' || rest[0] > '0' + SLOT_COUNT || rest[1] != ' ') return false;
  slot = rest[0] - '1';
  value = rest.substr(2);
  return true;
}

void parse_line(std::string_view line, SessionList& list) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return;
  const std::string_view keyword = line.substr(0, space), rest = line.substr(space + 1);
  int slot = 0;
  std::string_view value;
  if (keyword == "CURRENT") {
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '0' + SLOT_COUNT) list.current_slot = rest[0] - '1';
  } else if (keyword == "NAME" && slot_value(rest, slot, value)) {
    // A repeated line replaces the earlier one; if its value does not fit, the flag turns false
    // and the field may hold part of it.
    list.named[slot] = unescape(value, list.names[slot], sizeof list.names[slot]);
  } else if (keyword == "DIRECTORY" && slot_value(rest, slot, value)) {
    list.placed[slot] = unescape(value, list.directories[slot], sizeof list.directories[slot]);
  }
}
}  // namespace

std::string format_session_list(const Workspace& w) {
  std::string out(HEADING);
  out += "\nCURRENT " + std::to_string(w.current_slot + 1) + "\n";
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const std::string number = std::to_string(i + 1);
    out += "NAME " + number + " ";
    append_escaped(out, w.slots[i].name);
    out += "\nDIRECTORY " + number + " ";
    append_escaped(out, w.slots[i].directory);
    out += "\n";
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
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // A carriage return inside a value was written as %0D, so the one removed here belongs to the
    // line ending.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != HEADING) return false;
      first = false;
      continue;
    }
    parse_line(line, list);
  }
  return !first;
}
