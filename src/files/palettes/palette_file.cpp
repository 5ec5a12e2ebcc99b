// The palette file dispatch: one table of rows from an extension to a
// reader and a writer.
#include "files/palettes/palette_file.h"
#include <cstdio>
#include <cstring>
#include "files/lookup/lookup.h"
#include "files/picture/picture.h"
#include "files/picture/replace_file.h"
#include "machine/dos/dos.h"

namespace {
const PaletteFormatRow palette_rows[] = {
    {".GPL", read_gpl, write_gpl},
    {".PAL", read_pal, write_jasc_pal},
    {".ACT", read_act, write_act},
    {".HEX", read_hex, write_hex},
};

// The new file is written under this name beside the one it replaces.
constexpr const char* PALETTE_TEMP_NAME = "PALSAVE.$$$";

// The name's last component, and its extension (from its last dot; "" when none).
const char* base_name(const char* name) {
  const char* base = name;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '\\' || *c == ':') base = c + 1;
  }
  return base;
}

const char* extension(const char* name) {
  const char* dot = std::strrchr(base_name(name), '.');
  return dot == nullptr ? "" : dot;
}

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    const char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// One line on standard error naming the file as the user knows it.
void tell(const char* name, const char* reason) {
  if (picture_messages.quiet) return;
  char host[1024];
  if (dos_host_path(name, host, sizeof host)) name = host;
  std::fprintf(stderr, "pixorra: %s: %s\n", name, reason);
}

// The palette written to a temporary file beside name, which then replaces it.
bool write_beside(const char* name, const PaletteFormatRow& row, const Palette& palette, const char*& why) {
  why = "the file is read-only";
  if (!may_replace(name)) return false;
  char temp[1100];
  why = "the name is too long";
  if (!temp_name_beside(name, PALETTE_TEMP_NAME, temp, sizeof temp)) return false;
  why = "cannot write in this folder";
  DosFile* file = dos_open(temp, "wb");
  if (file == nullptr) return false;
  // The palette's title in the file: its name without the extension.
  char title[64];
  const char* base = base_name(name);
  std::snprintf(title, sizeof title, "%.*s", static_cast<int>(extension(name) - base), base);
  const bool written = row.write(file, palette, title);
  const bool closed = dos_close(file) == 0;
  why = "the write failed (is the disk full?)";
  if (!written || !closed) {
    dos_remove(temp);
    return false;
  }
  why = "the old file could not be replaced";
  return replace_file(temp, name);
}
}  // namespace

const PaletteFormatRow* find_palette_format(const char* name) {
  const char* ext = extension(name);
  for (const PaletteFormatRow& row : palette_rows) {
    if (same_ignoring_case(ext, row.extension)) return &row;
  }
  return nullptr;
}

PaletteLoad load_palette_file(const char* name, Palette& palette) {
  PaletteLoad load;
  const PaletteFormatRow* row = find_palette_format(name);
  if (row == nullptr) {
    load.result = refuse("not .GPL, .PAL, .ACT or .HEX");
  } else {
    char upper[1100];
    std::snprintf(upper, sizeof upper, "%s", name);
    dos_strupr(upper);
    DataFile found = open_data_file(upper);
    if (found.file == nullptr) {
      load.result = refuse("not found");
    } else {
      FileReader in = make_reader(found);
      PaletteColours colours;
      load.result = in.length <= 0 ? refuse("empty file") : row->read(in, colours);
      dos_close(found.file);
      if (load.result.status != ReadStatus::refused) {
        load.count = colours.count;
        std::memcpy(palette.rgb, colours.rgb, static_cast<size_t>(3 * colours.count));
      }
    }
  }
  if (load.result.status != ReadStatus::read) tell(name, load.result.reason);
  return load;
}

bool save_palette_file(const char* name, const Palette& palette, char* reason, size_t size) {
  const PaletteFormatRow* row = find_palette_format(name);
  const char* why = "name it .GPL, .PAL, .ACT or .HEX";
  if (row != nullptr && write_beside(name, *row, palette, why)) return true;
  std::snprintf(reason, size, "%s", why);
  tell(name, why);
  return false;
}
