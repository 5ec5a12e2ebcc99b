// The main loop: show the current picture under the panel, turn a key or a
// click into one command character and run it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "app/commands.h"
#include "app/hints.h"
#include "app/program.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/pc/records.h"
#include "state/cycling.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

PIXORRA_RECORD_RESET(program, uint8_t, last_command, [] { last_command = NO_COMMAND; }) = NO_COMMAND;

namespace {
uint8_t upper(int c) { return static_cast<uint8_t>(dos_toupper(c)); }

bool pointer_on_panel() {
  return input.pointer_x >= panel.panel_x && input.pointer_x < panel.panel_x + PANEL_REACH_WIDTH &&
         input.pointer_y >= panel.panel_y && input.pointer_y < panel.panel_y + PANEL_REACH_HEIGHT;
}

// The pointer stays on the panel, but for the colour picker: with Ctrl held
// it goes anywhere, and a left click off the panel takes the colour there.
void keep_pointer_on_panel() {
  if (pointer_on_panel() || ctrl_held()) return;
  input.pointer_x = std::clamp(input.pointer_x, panel.panel_x, panel.panel_x + PANEL_REACH_WIDTH - 1);
  input.pointer_y = std::clamp(input.pointer_y, panel.panel_y, panel.panel_y + PANEL_REACH_HEIGHT - 1);
}

// Ctrl and a left click off the panel: the picture's colour there becomes
// the drawing colour, and the name line says which.
void pick_colour() {
  static char notice[24];
  edit.draw_colour = picture_pixel(input.pointer_x, input.pointer_y);
  std::snprintf(notice, sizeof notice, "DRAWING COLOUR %d", edit.draw_colour);
  panel.notice = notice;
}

// What the last pass drew stands in the work buffer and on the screen until
// the pointer moves or something is done: a pass that would draw the very
// same again leaves it (and the host's compare of the screen behind it).
struct Drawn {
  bool valid = false;
  int pointer_x = 0, pointer_y = 0;
};

bool same_as_drawn(const Drawn& drawn) {
  return drawn.valid && drawn.pointer_x == input.pointer_x && drawn.pointer_y == input.pointer_y;
}

void draw_main_screen(Drawn& drawn) {
  draw_panel();
  draw_hints();
  draw_tooltip();
  draw_cursor(panel_colours());
  present();
  drawn = Drawn{true, input.pointer_x, input.pointer_y};
}

// The command character of this pass: a key, a click, or a repeat.  A key
// read or a button pressed may change anything, so the next pass draws.
uint8_t next_command(Drawn& drawn) {
  uint8_t character = NO_COMMAND;
  switch (input.pointer_buttons) {
    case 0:
      if (key_waiting()) {
        character = upper(read_key());
        drawn.valid = false;
      }
      return character;
    case 1:
      // Off the panel the pointer is only while Ctrl is held.
      if (pointer_on_panel()) {
        character = click_panel(input.pointer_x - panel.panel_x, input.pointer_y - panel.panel_y);
      } else {
        pick_colour();
      }
      break;
    case 2:
      character = last_command;
      break;
    default:
      break;
  }
  wait_for_release();
  drawn.valid = false;
  return character;
}
}  // namespace

bool dispatch_command(uint8_t character) {
  if (character == QUIT_KEY) return false;
  const Command* command = find_command(character);
  if (command != nullptr && command->run != nullptr) command->run();
  return true;
}

void main_loop() {
  // A picture opened from the command line may have left its own palette in
  // the DAC (a BMP, the big-BMP viewer); the panel shows in the menu's.
  Palette shown;
  read_palette(shown);
  if (view.picture_colours) {
    show_main_palette();
  } else if (std::memcmp(shown.rgb, workspace.menu_palette.rgb, sizeof shown.rgb) != 0) {
    set_palette(workspace.menu_palette);
  }
  Drawn drawn;
  for (;;) {
    poll_mouse();
    keep_pointer_on_panel();
    if (cycling.on) show_cycling_main_palette();
    if (!same_as_drawn(drawn)) draw_main_screen(drawn);
    uint8_t character = next_command(drawn);
    if (character == NO_COMMAND) continue;
    panel.notice = nullptr;
    hints_seen();
    uint8_t remembered = character;
    if (character == 0) {
      remembered = extended_command(upper(read_key()));
      character = remembered;
    }
    if (!dispatch_command(character)) return;
    wait_for_release();
    show_main_palette();
    last_command = remembered;
  }
}
