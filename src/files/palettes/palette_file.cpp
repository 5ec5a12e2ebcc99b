// The palette file dispatch: one table of rows from an extension to a
// reader and a writer.
#include "files/palettes/palette_file.h"
#include <cstdio>
#include <cstring>
#include "files/lookup/lookup.h"
#include "files/picture/picture.h"
#include "files/picture/save_failure.h"
#include "machine/dos/dos.h"
#include "machine/dos/printable.h"

namespace {
const PaletteFormatRow palette_rows[] = {
    {".GPL", read_gpl, write_gpl},
    {".PAL", read_pal, write_jasc_pal},
    {".ACT", read_act, write_act},
    {".HEX", read_hex, write_hex},
};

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
  std::fprintf(stderr, "pixorra: %s: %s\n", printable(name).c_str(), reason);
}

// The palette written to a temporary of its own beside name (dos_save_begin),
// which then replaces it; why not when it cannot.
SaveError write_beside(const char* name, const PaletteFormatRow& row, const Palette& palette) {
  SaveError error = SaveError::none;
  DosSave* save = dos_save_begin(name, SaveLinks::follow, &error);
  if (save == nullptr) return error;
  // The palette's title in the file: its name without the extension.
  char title[64];
  const char* base = base_name(name);
  std::snprintf(title, sizeof title, "%.*s", static_cast<int>(extension(name) - base), base);
  return dos_save_finish(save, row.write(dos_save_file(save), palette, title));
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
  if (row == nullptr) {
    std::snprintf(reason, size, "%s", "name it .GPL, .PAL, .ACT or .HEX");
    tell(name, reason);
    return false;
  }
  const SaveError error = write_beside(name, *row, palette);
  if (error == SaveError::none) return true;
  std::snprintf(reason, size, "%s", save_reason(error));
  tell_save_failure(name, error);
  return false;
}
