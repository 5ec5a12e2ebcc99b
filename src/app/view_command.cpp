// VIEW ("V"): the main screen in the menu colours (the panel's own, as at
// start) or in the current picture's palette, the panel then drawn through
// the table of the nearest colours.  The choice is kept in the user's
// settings for the next start.
#include <string>
#include "app/commands.h"
#include "machine/settings.h"
#include "state/cycling.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr char VIEW_SETTING[] = "view";
}  // namespace

void toggle_view() {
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
    view.mapped = build_view_map(workspace.menu_palette, shown, roles, avoid, view.map) >= MIN_TEXT_CONTRAST;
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
