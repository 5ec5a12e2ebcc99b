// PALETTE MENU: the browsing loop of the palette editor and its keys.  The
// digit keys act like a numeric keypad over red, green and blue of the
// drawing colour: the upper row raises, the middle row clears, the lower row
// lowers.
#include "palette/palette_editor.h"
#include "history/history.h"
#include "input/input.h"
#include "machine/pc/records.h"
#include "palette/palette_files.h"
#include "state/workspace.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "video/display.h"

PIXORRA_RECORD(program, PaletteEditor, palette_editor);

namespace {
constexpr int NO_KEY = -1;
constexpr uint8_t MAX_COMPONENT = 63;

void show_current_palette() {
  find_black_white(current_picture().palette);
  set_palette(current_picture().palette);
}

uint8_t& component(int which) { return current_picture().palette.rgb[3 * edit.draw_colour + which]; }

// The key a pass of the browsing loop acts on; an extended key's scan code
// is read with it, so that it is not taken for a key of its own.
int waiting_key(int key) { return key_waiting() ? read_key_event() : key; }
}  // namespace

bool palette_key(int key) {
  clear_palette_file_message();
  switch (key) {
    case 27:
    case ' ':
      return true;
    case '+':
      if (edit.draw_colour < 255) ++edit.draw_colour;
      palette_editor.pick_end = edit.draw_colour;
      break;
    case '-':
      if (edit.draw_colour > 0) --edit.draw_colour;
      palette_editor.pick_end = edit.draw_colour;
      break;
    case '7':
    case '8':
    case '9':
      if (component(key - '7') < MAX_COMPONENT) ++component(key - '7');
      break;
    case '4':
    case '5':
    case '6':
      component(key - '4') = 0;
      break;
    case '1':
    case '2':
    case '3':
      if (component(key - '1') > 0) --component(key - '1');
      break;
    case 13:
      palette_gradient(edit.rainbow_first, edit.rainbow_last);
      break;
    case 9:
      compact_palette();
      break;
    case 'C':
    case 'c':
      add_cycle_range();
      break;
    case 'L':
    case 'l':
      load_palette_command();
      break;
    case 'S':
    case 's':
      save_palette_command();
      break;
    case KEY_STEP_BACK:
      history_back();
      break;
    case KEY_STEP_FORWARD:
      history_forward();
      break;
    default:
      break;
  }
  return false;
}

void palette_menu() {
  show_current_palette();
  palette_editor.pick_end = edit.draw_colour;
  clear_palette_file_message();
  bool leave = false;
  while (!leave) {
    poll_mouse();
    draw_palette_screen();
    draw_picture_cursor();
    present();
    const uint8_t entry = palette_entry_at(input.pointer_x, input.pointer_y);
    int key = NO_KEY;
    if (!alt_held()) {
      if (input.pointer_buttons == 1) {
        edit.draw_colour = entry;
        palette_editor.pick_end = entry;
        drag_palette_cells();
      } else if (input.pointer_buttons == 2) {
        key = ' ';
      }
    } else if (input.pointer_buttons == 1) {
      edit.rainbow_first = entry;
      set_current_cycle_range();
    } else if (input.pointer_buttons == 2) {
      edit.rainbow_last = entry;
      set_current_cycle_range();
    }
    wait_for_release();
    key = waiting_key(key);
    if (key == NO_KEY) continue;
    leave = palette_key(key);
    show_current_palette();
  }
  // The whole session in the editor is one step.
  history_step();
}
