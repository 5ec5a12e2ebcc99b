// The main loop: show the current picture under the panel, turn a key or a
// click into one command character and run it.
#include <algorithm>
#include <cstring>
#include "app/commands.h"
#include "app/program.h"
#include "input/input.h"
#include "machine/dos.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

uint8_t last_command = NO_COMMAND;

namespace {
uint8_t upper(int c) { return static_cast<uint8_t>(dos_toupper(c)); }

void keep_pointer_on_panel() {
  input.pointer_x = std::clamp(input.pointer_x, panel.panel_x, panel.panel_x + PANEL_REACH_WIDTH - 1);
  input.pointer_y = std::clamp(input.pointer_y, panel.panel_y, panel.panel_y + PANEL_REACH_HEIGHT - 1);
}

// The command character of this pass: a key, a click, or a repeat.
uint8_t next_command() {
  uint8_t character = NO_COMMAND;
  switch (input.pointer_buttons) {
    case 0:
      if (key_waiting()) character = upper(read_key());
      return character;
    case 1:
      character = click_panel(input.pointer_x - panel.panel_x, input.pointer_y - panel.panel_y);
      break;
    case 2:
      character = last_command;
      break;
    default:
      break;
  }
  wait_for_release();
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
  for (;;) {
    poll_mouse();
    keep_pointer_on_panel();
    draw_panel();
    draw_tooltip();
    draw_cursor(panel_colours());
    present();
    uint8_t character = next_command();
    if (character == NO_COMMAND) continue;
    panel.notice = nullptr;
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
