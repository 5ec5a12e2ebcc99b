// LOAD PICTURE and SAVE PICTURE: the current slot through the file selector;
// saving first leaves a safety copy TMP.PIX (of the current frame) in the
// current directory.  An animation loads every frame; a name ending in .FLC
// or .GIF saves every frame.  A save that fails says so on the name line.
#include <cstdio>
#include <cstring>
#include "app/commands.h"
#include "app/frames_file.h"
#include "app/hints.h"
#include "files/picture/picture.h"
#include "files/picture/save_failure.h"
#include "history/history.h"
#include "machine/dos/dos_files.h"
#include "show/animation_player.h"
#include "state/cycling.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/panel.h"

namespace {
// The name line when TMP.PIX could not be written and nothing else was
// saved (standard error names the reason).
constexpr const char* SAFETY_COPY_FAILED = "NO SAFETY COPY TMP.PIX";

// The selector's starting path and name from the slot; false when the
// slot's directory leaves no room for the pattern.
bool start_from_slot(const PictureSlot& slot, char* path, char* name) {
  std::snprintf(name, SELECTOR_NAME_BYTES, "%s", slot.name);
  return selector_start_path(slot.directory, "*.*", path);
}

// The slot takes the file's 8.3 name from name (the alias of a long name
// typed in full) and the directory from path.
void name_slot(PictureSlot& slot, const char* path, const char* name) {
  if (!dos_short_name(name, slot.name, sizeof slot.name)) {
    const char* slash = std::strrchr(name, '\\');
    std::snprintf(slot.name, sizeof slot.name, "%.12s", slash == nullptr ? name : slash + 1);
  }
  const char* pattern = std::strrchr(path, '\\');
  const int length = static_cast<int>(pattern == nullptr ? 0 : pattern - path);
  std::snprintf(slot.directory, sizeof slot.directory, "%.*s", length, path);
}
}  // namespace

void load_picture_command() {
  PictureSlot& slot = current_picture();
  load_work(slot.pixels);
  store_work(workspace.undo_buffer);
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES];
  if (!start_from_slot(slot, path, name)) return;
  if (!file_selector("- LOAD PICTURE -", path, name)) return;
  clear_work(edit.black_index);
  // A picture that cannot be read leaves the slot as it was, name and all.
  const int s = workspace.current_slot;
  history_begin_frames(s);
  bool loaded = true;
  if (animation_name(name)) {
    load_animation_frames(name, s);
    cycling.slots[s] = default_ranges();
  } else if (!load_gif_frames(name, s)) {
    loaded = load_picture(name, slot.pixels, slot.palette);
    if (loaded) take_loaded_ranges(s);
  }
  history_end_frames(s);
  load_work(slot.pixels);
  if (!loaded) return;
  name_slot(slot, path, name);
  picture_came_in(workspace.current_slot);
}

void save_picture_command() {
  PictureSlot& slot = current_picture();
  // TMP.PIX is the program's own file in its fixed place: a link of that
  // name is replaced, never followed.
  char safety_copy[] = "TMP.PIX";
  const bool copied = save_picture(safety_copy, slot.pixels, slot.palette, SaveLinks::replace) == SaveError::none;
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES];
  if (!start_from_slot(slot, path, name) || !file_selector("- SAVE PICTURE -", path, name)) {
    if (!copied) panel.notice = SAFETY_COPY_FAILED;  // the one write there was
    return;
  }
  load_work(slot.pixels);
  // A save that fails says so and leaves the slot's name as it was.
  const SaveError error = save_slot(name, workspace.current_slot);
  if (error != SaveError::none) {
    panel.notice = save_notice(error);
    return;
  }
  name_slot(slot, path, name);
}
