// CYCLE ("C"): colour cycling on and off, the main screen's cycling palette,
// and the ranges a slot takes from a file it loads or gives one it saves.
#include "app/commands.h"
#include "files/formats/cycle_chunks.h"
#include "files/picture/picture.h"
#include "paint/cycle_show.h"
#include "state/cycling.h"
#include "state/view.h"
#include "state/workspace.h"
#include "video/display.h"

namespace {
// In the picture's colours the panel's table keeps out of the moving
// entries, so the panel stays still; in the menu colours the menu palette
// turns, as the picture shows in it.
void upload_main(const Palette& shown) {
  if (!view.picture_colours) {
    set_palette(shown);
    return;
  }
  bool avoid[256];
  cycling_entries(current_ranges(), avoid);
  show_view_palette(shown, avoid);
}
}  // namespace

void toggle_cycle() { set_cycling(!cycling.on, nullptr); }

void show_cycling_main_palette() {
  Palette shown;
  cycled_now(view.picture_colours ? current_picture().palette : workspace.menu_palette, shown);
  cycle_show(shown, upload_main);
}

void take_loaded_ranges(int slot) {
  cycling.slots[slot] = file_ranges.found && file_ranges.read.count > 0 ? file_ranges.read : default_ranges();
}

SaveError save_with_ranges(char* name, int slot) {
  file_ranges.to_write = cycling.slots[slot];
  const PictureSlot& s = workspace.slots[slot];
  const SaveError error = save_picture(name, s.pixels, s.palette);
  file_ranges.to_write = CycleRanges{};
  return error;
}
