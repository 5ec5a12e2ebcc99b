// SAVE ASMSPRITES: picks the output file, then takes one object per marked
// rectangle until the right button.  The source goes to a temporary file of
// its own beside the chosen one (dos_save_begin), which replaces it only
// when every write succeeded, so a full disk never leaves a cut-off file
// under the chosen name; a save that cannot be made or fails says so.
#include "export/asm_sprites.h"
#include <cstdio>
#include <cstring>
#include "files/picture/save_failure.h"
#include "paint/tools.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
// The selector's starting path: the slot's directory and the mask "\*.ASM".
bool start_path(const PictureSlot& slot, char* path) {
  return selector_start_path(slot.directory, "*.ASM", path);
}
}  // namespace

void sprite_prefix(const char* path, char* prefix, size_t size) {
  if (size == 0) return;
  const char* slash = std::strrchr(path, '\\');
  const char* file_name = slash == nullptr ? path : slash + 1;
  size_t length = std::strlen(file_name);
  if (length >= 4) length -= 4;
  if (length >= size) length = size - 1;
  for (size_t i = 0; i < length; ++i) {
    const char c = file_name[i];
    prefix[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  prefix[length] = '\0';
}

namespace {
void tell(const char* name, SaveError error) {
  panel.notice = save_notice(error);
  tell_save_failure(name, error);
}
}  // namespace

void save_asm_sprites() {
  PictureSlot& slot = current_picture();
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES] = "";
  if (!start_path(slot, path)) return;
  if (!file_selector("- SAVE COMPILED -", path, name)) return;
  // A file that cannot be saved (read-only, no such folder) is said before
  // anything is marked.
  SaveError error = SaveError::none;
  DosSave* save = dos_save_begin(name, SaveLinks::follow, &error);
  if (save == nullptr) {
    tell(name, error);
    return;
  }
  AsmOutput out{dos_save_file(save), true};

  char prefix[SELECTOR_NAME_BYTES];
  sprite_prefix(name, prefix, sizeof prefix);
  write_asm_header(out, prefix);

  load_work(slot.pixels);
  set_palette(slot.palette);
  present();
  int n = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  while (select_rect(x1, y1, x2, y2)) {
    load_work(current_picture().pixels);  // the moves come from the clean picture
    write_sprite_object(out, prefix, n, x1, y1, x2 - x1, y2 - y1);
    ++n;
  }
  write_asm_trailer(out);
  error = dos_save_finish(save, out.ok);  // on failure the old file stays
  if (error != SaveError::none) tell(name, error);
}
