// Loading and saving palette files from the palette editor.  A load keeps
// the picture's pixels and the entries the file has no colour for; it is a
// history step of its own, after a step of the editing done before it, so
// that Ctrl+Z takes back the load alone.
#include "palette/palette_files.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "files/palettes/palette_file.h"
#include "history/history.h"
#include "machine/dos/dos.h"
#include "machine/pc/records.h"
#include "palette/palette_editor.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/font.h"
#include "ui/label.h"

PIXORRA_RECORD(program, PaletteFiles, palette_files);

namespace {
constexpr size_t MESSAGE_CHARS = 40;  // the grid's width: the lines are padded to it
constexpr char DEFAULT_EXTENSION[] = ".GPL";

const char* base_name(const char* name) {
  const char* slash = std::strrchr(name, '\\');
  return slash == nullptr ? name : slash + 1;
}

// The selector starts where the last palette file was (else in the
// picture's directory) on every palette file, with that file's name
// proposed; a save with no such name proposes the picture's name as a .GPL.
bool start_path(char* path, char* name, bool saving) {
  const PictureSlot& slot = current_picture();
  name[0] = '\0';
  if (palette_files.name[0] != '\0') {
    std::snprintf(name, SELECTOR_NAME_BYTES, "%s", palette_files.name);
  } else if (saving) {
    const char* dot = std::strrchr(slot.name, '.');
    const int stem = static_cast<int>(dot == nullptr ? std::strlen(slot.name) : dot - slot.name);
    std::snprintf(name, SELECTOR_NAME_BYTES, "%.*s%s", stem, slot.name, DEFAULT_EXTENSION);
  }
  const char* directory = palette_files.directory[0] != '\0' ? palette_files.directory : slot.directory;
  return selector_start_path(directory, PALETTE_PATTERN, path);
}

// The directory of the path (without its pattern) for the next dialog, and
// the name's last part to propose there when the file was loaded or saved.
void remember(const char* path, const char* name, bool done) {
  const char* pattern = std::strrchr(path, '\\');
  const int length = static_cast<int>(pattern == nullptr ? 0 : pattern - path);
  std::snprintf(palette_files.directory, sizeof palette_files.directory, "%.*s", length, path);
  if (done) std::snprintf(palette_files.name, sizeof palette_files.name, "%s", base_name(name));
}

void say(const std::string& first, const std::string& second) {
  std::snprintf(palette_files.message[0], sizeof palette_files.message[0], "%s", first.c_str());
  std::snprintf(palette_files.message[1], sizeof palette_files.message[1], "%s", second.c_str());
  for (char* line : palette_files.message) dos_strupr(line);
}

void tell_load(const char* name, const PaletteLoad& load) {
  const std::string file = base_name(name);
  if (load.result.status == ReadStatus::refused) {
    say("NOT LOADED, PALETTE KEPT: " + file, load.result.reason);
  } else if (load.result.status == ReadStatus::partial) {
    say("LOADED " + file + ": " + std::to_string(load.count) + " COLOURS", load.result.reason);
  } else {
    const std::string rest =
        load.count < 256 ? "INTO ENTRIES 0-" + std::to_string(load.count - 1) + ", THE REST KEPT" : "";
    say("LOADED " + file + ": " + std::to_string(load.count) + " COLOURS", rest);
  }
}
}  // namespace

void load_palette_command() {
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES];
  if (!start_path(path, name, false)) return;
  if (!file_selector("- LOAD PALETTE -", path, name)) return;
  history_step();
  const PaletteLoad load = load_palette_file(name, current_picture().palette);
  history_step();
  remember(path, name, load.result.status != ReadStatus::refused);
  tell_load(name, load);
}

void save_palette_command() {
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES];
  if (!start_path(path, name, true)) return;
  if (!file_selector("- SAVE PALETTE -", path, name)) return;
  if (std::strchr(base_name(name), '.') == nullptr && std::strlen(name) + sizeof DEFAULT_EXTENSION <= sizeof name) {
    std::strcat(name, DEFAULT_EXTENSION);
  }
  char reason[160] = "";
  const std::string file = base_name(name);
  const bool saved = save_palette_file(name, current_picture().palette, reason, sizeof reason);
  remember(path, name, saved);
  if (saved) {
    say("SAVED " + file + ": 256 COLOURS", "");
  } else {
    say("NOT SAVED: " + file, reason);
  }
}

void draw_palette_file_message() {
  if (palette_files.message[0][0] == '\0') return;
  const uint8_t light = edit.white_index, dark = darkest_entry(current_picture().palette);
  for (int k = 0; k < 2; ++k) {
    char line[sizeof palette_files.message[k] + MESSAGE_CHARS];
    std::snprintf(line, sizeof line, "%-*s", static_cast<int>(MESSAGE_CHARS), palette_files.message[k]);
    draw_label(0, palette_message_y() + k * ui_font.cell_height, line, light, dark);
  }
}

void clear_palette_file_message() {
  for (char* line : palette_files.message) line[0] = '\0';
}
