// VIEW ("V"): the main screen in the menu colours (the panel's own, as at
// start) or in the current picture's palette, the panel then drawn through
// the table of the nearest colours.  The choice is kept in the user's
// settings for the next start.
#include <cstring>
#include <string>
#include "app/commands.h"
#include "app/hints.h"
#include "machine/host/settings.h"
#include "machine/pc/records.h"
#include "state/cycling.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr char VIEW_SETTING[] = "view";

// What the last table was built from.  While colours cycle, the entries
// they move through are avoided, so the rest of the palette (all the table
// depends on) stays the same from step to step and the table is kept.
struct ViewMapInputs {
  bool valid = false;
  Palette artwork = {}, usable = {};
  bool avoid[256] = {};
  ArtworkRole roles[256] = {};
  int contrast = 0;
  ViewMap map = {};
};
PIXORRA_KEPT(ViewMapInputs, last_map_inputs);  // a cache keyed by all it was built from

int view_map_for(const Palette& shown, const bool* avoid, const ArtworkRole* roles) {
  ViewMapInputs in;
  in.valid = true;
  in.artwork = workspace.menu_palette;
  in.usable = shown;
  bool all_avoided = avoid != nullptr;
  for (int i = 0; i < 256 && all_avoided; ++i) all_avoided = avoid[i];
  for (int i = 0; i < 256; ++i) {
    in.avoid[i] = avoid != nullptr && avoid[i] && !all_avoided;
    in.roles[i] = roles[i];
    if (in.avoid[i]) in.usable.rgb[3 * i] = in.usable.rgb[3 * i + 1] = in.usable.rgb[3 * i + 2] = 0;
  }
  ViewMapInputs& last = last_map_inputs;
  if (last.valid && std::memcmp(&last.artwork, &in.artwork, sizeof in.artwork) == 0 &&
      std::memcmp(&last.usable, &in.usable, sizeof in.usable) == 0 &&
      std::memcmp(last.avoid, in.avoid, sizeof in.avoid) == 0 &&
      std::memcmp(last.roles, in.roles, sizeof in.roles) == 0) {
    view.map = last.map;
    return last.contrast;
  }
  in.contrast = build_view_map(in.artwork, shown, roles, avoid, in.map);
  view.map = in.map;
  last = in;
  return in.contrast;
}
}  // namespace

void toggle_view() {
  view_used();
  view.picture_colours = !view.picture_colours;
  settings_set(VIEW_SETTING, view.picture_colours ? "picture" : "menu");
}

void load_view_setting() {
  std::string value;
  view.picture_colours = settings_get(VIEW_SETTING, value) && value == "picture";
}

void show_view_palette(const Palette& shown, const bool* avoid) {
  view.mapped = false;
  if (view.picture_colours) {
    ArtworkRole roles[256];
    panel_artwork_roles(roles);
    // A palette without enough contrast for the panel's text keeps the menu colours.
    view.mapped = view_map_for(shown, avoid, roles) >= MIN_TEXT_CONTRAST;
  }
  set_palette(view.mapped ? shown : workspace.menu_palette);
}

void show_main_palette() {
  if (cycling.on) {
    show_cycling_main_palette();
    return;
  }
  show_view_palette(current_picture().palette, nullptr);
}
