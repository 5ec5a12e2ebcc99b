// The main screen's hint lines (see hints.h), drawn in the menu colours: a
// hint shows only while the main screen is in them.
#include "app/hints.h"
#include <cstring>
#include <string>
#include <vector>
#include "app/session/session.h"
#include "machine/host/guide.h"
#include "machine/host/settings.h"
#include "machine/pc/records.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace {
constexpr char WELCOMED_SETTING[] = "welcomed";
constexpr char VIEW_SETTING[] = "view";  // written by V

struct Hints {
  bool welcome = false;            // the first keys stand on the screen
  bool kept = false;               // the kept session's hint stands on the screen
  bool view_due[SLOT_COUNT] = {};  // a picture came in and has not had its hint
  int view_shown = -1;             // the slot whose hint stands on the screen
  bool view_known = false;         // V has been used
  std::string guide;               // the guide's line, while the first keys stand
};
PIXORRA_RECORD(program, Hints, hints);

bool own_colours_differ() {
  return std::memcmp(current_picture().palette.rgb, workspace.menu_palette.rgb, sizeof(Palette::rgb)) != 0;
}

// The kept session's hint as lines that fit the screen: split after its
// colon where it is too wide (320 x 200).
std::vector<std::string> kept_lines() {
  const std::string text = KEPT_HINT;
  const size_t colon = text.find(": ");
  if (text_width(KEPT_HINT) <= screen.work_width || colon == std::string::npos) return {text};
  return {text.substr(0, colon + 1), text.substr(colon + 2)};
}

// A line cut from the left to the screen's width, so that the end of a long
// path shows.
std::string fitting(const std::string& text) {
  const size_t n = ui_font.cell_width > 0 ? static_cast<size_t>(screen.work_width / ui_font.cell_width) : 0;
  if (text.size() <= n || n < 3) return text;
  return "..." + text.substr(text.size() - (n - 3));
}
}  // namespace

void start_hints() {
  // Hints are for a person at the window: a script has no settings.
  std::string value;
  hints.view_known = !settings_in_use() || settings_get(VIEW_SETTING, value);
  if (!settings_first_use()) return;
  hints.welcome = true;
  const std::string guide = guide_path();
  hints.guide = GUIDE_HINT + (guide.empty() ? std::string("MAN PIXORRA") : guide);
  settings_set(WELCOMED_SETTING, "yes");
}

void picture_came_in(int slot) {
  if (slot >= 0 && slot < SLOT_COUNT) hints.view_due[slot] = true;
}

void view_used() { hints.view_known = true; }

void kept_session_hint() { hints.kept = true; }

void draw_hints() {
  const int h = ui_font.cell_height;
  // At the top, or at the bottom when the panel stands in the top lines.
  const std::vector<std::string> kept = hints.kept ? kept_lines() : std::vector<std::string>{};
  const int lines = (hints.welcome ? 2 : 0) + static_cast<int>(kept.size()) + 1;
  int y = panel.panel_y < lines * h ? screen.work_height - lines * h : 0;
  const Palette& menu = workspace.menu_palette;
  if (hints.welcome) {
    draw_label_in(0, y, WELCOME_HINT, menu);
    draw_label_in(0, y + h, fitting(hints.guide).c_str(), menu);
    y += 2 * h;
  }
  // The kept session's hint reads in the colours shown, the menu's or, after
  // VIEW, the picture's nearest.
  for (const std::string& line : kept) {
    const uint8_t light = view.mapped ? view.map.lightest : lightest_entry(menu);
    const uint8_t dark = view.mapped ? view.map.darkest : darkest_entry(menu);
    draw_label(0, y, line.c_str(), light, dark);
    y += h;
  }
  const int slot = workspace.current_slot;
  if (hints.view_shown != slot) {
    if (hints.view_known || view.picture_colours || !hints.view_due[slot] || !own_colours_differ()) return;
    hints.view_shown = slot;
  }
  draw_label_in(0, y, VIEW_HINT, menu);
}

void hints_seen() {
  hints.welcome = false;
  hints.kept = false;
  if (hints.view_shown >= 0) hints.view_due[hints.view_shown] = false;
  hints.view_shown = -1;
}
