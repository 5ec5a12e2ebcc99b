// The file selector's dialog: start and end, the event loop over mouse zones
// and keys, the focus rules, name editing and activating a list entry.
#include "ui/file_selector.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include "files/picture/picture.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/dos/dos_files.h"
#include "machine/pc/records.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

PIXORRA_RECORD(program, FileSelector, selector);

namespace {
// The scroll zones return without waiting for release, so a held button repeats; this pause sets
// the pace.
constexpr int REPEAT_PAUSE_MS = 100;

int entry_count() { return static_cast<int>(selector.entries.size()); }

bool inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// Back to the first entry of a fresh list of path.
void rebuild_list() {
  selector.list_top = 0;
  selector.list_cursor = 0;
  build_file_list(selector.path);
}

// The left button on the dialog: the event of the zone under the pointer.
int left_click(int& previous) {
  const int x = input.pointer_x, y = input.pointer_y;
  if (inside(x, y, 203, 169, 232, 177)) {
    selector.dialog_focus = DialogFocus::ok_button;
    wait_for_release();
    return EVENT_ENTER;
  }
  if (inside(x, y, 86, 44, 232, 52)) {
    int event = NO_EVENT;
    if (selector.dialog_focus != DialogFocus::name_field) {
      selector.dialog_focus = DialogFocus::name_field;
      // The main loop skips its redraw on NO_EVENT, so the new focus has to be drawn here.
      draw_selector();
    } else if (selector.name[0] != 0) {
      event = EVENT_ENTER;
    }
    wait_for_release();
    return event;
  }
  if (inside(x, y, 223, 60, 232, 69)) {
    delay_ms(REPEAT_PAUSE_MS);
    return EVENT_UP;
  }
  if (inside(x, y, 223, 153, 232, 162)) {
    delay_ms(REPEAT_PAUSE_MS);
    return EVENT_DOWN;
  }
  if (inside(x, y, 223, 72, 232, 152)) {
    const int count = entry_count();
    // The thumb's row t runs from 1 to 11, as r does for y 72 to 152. With 40 entries and the
    // cursor on 20, t is 11 * 20 / 40 + 1 = 6; a click at y 100 gives r = 5 and pages up.
    const int t = count > 0 ? (visible_rows - 2) * selector.list_cursor / count + 1 : 1;
    const int r = (y - 60) / 8;
    delay_ms(REPEAT_PAUSE_MS);
    return r < t ? EVENT_PAGE_UP : r > t ? EVENT_PAGE_DOWN : NO_EVENT;
  }
  if (inside(x, y, 86, 60, 215, 163)) {
    const int row = (y - 60) / 8 + selector.list_top;
    wait_for_release();
    // A row below the last entry selects nothing.
    if (row >= entry_count()) return NO_EVENT;
    // The old row goes out through previous, so that enter can tell a click on a new row from a
    // second click on the same one.
    previous = selector.list_cursor;
    selector.list_cursor = row;
    return EVENT_ENTER;
  }
  return NO_EVENT;
}

// The event of this pass from the mouse, replaced by a waiting key.
int next_event(int& previous) {
  if (input.pointer_wheel != 0) {
    scroll_list(input.pointer_wheel);
    draw_selector();
  }
  int event = NO_EVENT;
  switch (input.pointer_buttons) {
    case 1:
      event = left_click(previous);
      break;
    case 2:
      wait_for_release();
      event = EVENT_BACKSPACE;
      break;
    case 3:
      wait_for_release();
      event = EVENT_ESC;
      break;
    default:
      break;
  }
  if (key_waiting()) {
    event = read_key_event();
    previous = selector.list_cursor;
  }
  return event;
}

// Tab, Left and Right move the focus.  The name keeps the case it was typed
// in: it reaches the host so.
void move_focus(int event) {
  switch (selector.dialog_focus) {
    case DialogFocus::list:
      selector.dialog_focus = event == EVENT_LEFT ? DialogFocus::name_field : DialogFocus::ok_button;
      break;
    case DialogFocus::ok_button:
      selector.dialog_focus = event == EVENT_LEFT ? DialogFocus::list : DialogFocus::name_field;
      break;
    case DialogFocus::name_field: selector.dialog_focus = DialogFocus::ok_button; break;
  }
}

void list_key(int event) {
  const int count = entry_count();
  int& cursor = selector.list_cursor;
  int& top = selector.list_top;
  switch (event) {
    case EVENT_UP:
      if (cursor > 0) --cursor;
      if (cursor < top) --top;
      break;
    case EVENT_DOWN:
      if (cursor < count - 1) ++cursor;
      if (cursor > top + visible_rows - 1) ++top;
      break;
    case EVENT_PAGE_UP:
      cursor = cursor >= visible_rows ? cursor - visible_rows : 0;
      top = top >= visible_rows ? top - visible_rows : 0;
      break;
    case EVENT_PAGE_DOWN:
      // With 40 entries a page takes the cursor from 20 to 33, but from 26 or beyond to 39, the
      // last. top follows the same rule separately.
      cursor = cursor < count - 1 - visible_rows ? cursor + visible_rows : count - 1;
      top = top < count - 1 - visible_rows ? top + visible_rows : count - 1;
      break;
    default:
      break;
  }
  if (cursor < 0) cursor = 0;
  if (top < 0) top = 0;
}

// Whether any entry of the list, file, directory or drive, has this name
// in any case.
bool listed(const char* name) {
  for (const FileEntry& entry : selector.entries) {
    if (same_entry_name(entry.name, name)) return true;
  }
  return false;
}

// The name field emptied, as a step through the list does.
void clear_name() {
  selector.name[0] = 0;
  selector.name_typed = false;
}

// Enter in the name field: a pattern rereads the list, a listed name finds
// its entry (and the field takes the entry's name), and a new name is
// confirmed as the OK button would (true).
bool enter_name() {
  if (std::strstr(selector.name, "*.") != nullptr) {
    std::string path = selector.path;
    const size_t slash = path.rfind('\\');
    std::string pattern = selector.name;
    for (char& c : pattern) c = static_cast<char>(dos_toupper(static_cast<unsigned char>(c)));
    const std::string pattern_path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + pattern;
    if (pattern_path.size() < SELECTOR_PATH_BYTES) {
      std::strcpy(selector.path, pattern_path.c_str());
      clear_name();
      rebuild_list();
    }
  } else if (selector.name[0] != 0 && !listed(selector.name)) {
    return true;
  } else {
    const int found = find_file_entry(selector.name);
    if (found >= 0) {
      selector.list_top = found;
      selector.list_cursor = found;
      std::strcpy(selector.name, selector.entries[static_cast<size_t>(found)].name);
      selector.name_typed = false;
    }
  }
  selector.dialog_focus = DialogFocus::list;
  return false;
}

SelectorOutcome enter(int previous) {
  switch (selector.dialog_focus) {
    case DialogFocus::list: {
      // activate_entry overwrites the name field, so the old text is copied first. Enter on A.PIX
      // with an empty field fills in the name and stays open; a second Enter finds row and name
      // unchanged and confirms. Directories and drives empty the field, so they do not confirm.
      const std::string before = selector.name;
      activate_entry();
      if (selector.list_cursor == previous && before == selector.name && selector.name[0] != 0) {
        return SelectorOutcome::confirmed;
      }
      break;
    }
    case DialogFocus::ok_button:
      if (selector.name[0] != 0) return SelectorOutcome::confirmed;
      dos_console_write("\a");
      selector.dialog_focus = DialogFocus::name_field;
      break;
    case DialogFocus::name_field:
      if (enter_name()) return SelectorOutcome::confirmed;
      break;
  }
  return SelectorOutcome::open;
}

void backspace() {
  if (selector.dialog_focus == DialogFocus::list) {
    clear_name();
    parent_path(selector.path);
    rebuild_list();
  } else if (selector.dialog_focus == DialogFocus::name_field) {
    const size_t n = std::strlen(selector.name);
    if (n > 0) selector.name[n - 1] = 0;
    selector.name_typed = true;
  }
}

// The selector's own state and artwork for one call; false when the screen
// copy cannot be allocated.
bool open_selector(const char* title, char* path, char* name) {
  selector.title = title;
  selector.path = path;
  selector.name = name;
  selector.list_top = 0;
  selector.list_cursor = 0;
  selector.dialog_focus = DialogFocus::list;
  selector.name_typed = false;
  dos_strupr(path);
  dos_strupr(name);
  const size_t bytes = static_cast<size_t>(screen.work_width) * screen.work_height;
  selector.saved_screen = new (std::nothrow) uint8_t[bytes];
  if (selector.saved_screen == nullptr) return false;
  char art_name[] = "FSELECT.PIX";
  {
    const OwnPictures own;
    load_picture(art_name, screen.work_buffer, workspace.scratch_palette);
  }
  get_block(screen.clip_left, screen.clip_top, screen.clip_right, screen.clip_bottom, selector.dialog_art);
  set_palette(workspace.scratch_palette);
  build_file_list(path);
  draw_selector();
  return true;
}

// name becomes the directory shown + "\" + the name field, without the
// blanks typed after the name.  A confirmed name the user typed is told to
// DOS, so that a file made under it takes it as typed.
void close_selector(bool confirmed) {
  const char* slash = std::strrchr(selector.path, '\\');
  const std::string directory = slash == nullptr ? std::string() : std::string(selector.path, static_cast<size_t>(slash - selector.path));
  std::string typed = selector.name;
  typed.erase(typed.find_last_not_of(' ') + 1);
  const std::string full = directory + "\\" + typed;
  std::snprintf(selector.name, SELECTOR_NAME_BYTES, "%s", full.c_str());
  if (confirmed && selector.name_typed) dos_name_as_typed(selector.name);
  selector.entries.clear();
  selector.entries.shrink_to_fit();
  delete[] selector.saved_screen;
  selector.saved_screen = nullptr;
  release_block(selector.dialog_art);
}
}  // namespace

void scroll_list(int notches) {
  const int count = entry_count();
  const int last_top = std::max(0, count - visible_rows);
  int& top = selector.list_top;
  const int wanted = top + WHEEL_ROWS * notches;
  // Down no further than the last page (a top past it, as PgDn leaves, stays).
  top = notches > 0 ? std::max(top, std::min(wanted, last_top)) : std::max(0, wanted);
  // The cursor stays on a row in view.
  selector.list_cursor = std::clamp(selector.list_cursor, top, std::max(top, std::min(top + visible_rows, count) - 1));
}

void edit_name(char* name, int ch) {
  const size_t n = std::strlen(name);
  if (ch == CLEAR_NAME_KEY) {
    name[0] = 0;
    return;
  }
  if (ch < 32 || ch > 255 || (ch == ' ' && n == 0)) return;
  if (n >= TYPED_NAME_CHARS) {
    dos_console_write("\a");  // full: the key is not taken, and the user hears so
    return;
  }
  name[n] = static_cast<char>(ch);
  name[n + 1] = 0;
}

void activate_entry() {
  if (selector.list_cursor < 0 || selector.list_cursor >= entry_count()) return;
  const FileEntry entry = selector.entries[static_cast<size_t>(selector.list_cursor)];
  if (std::strcmp(entry.name, "..") == 0) {
    clear_name();
    parent_path(selector.path);
    rebuild_list();
  } else if (is_drive_entry(entry)) {
    const char* slash = std::strrchr(selector.path, '\\');
    const std::string root = std::string(1, entry.name[0]) + ":\\" + (slash == nullptr ? selector.path : slash + 1);
    if (root.size() < SELECTOR_PATH_BYTES) std::strcpy(selector.path, root.c_str());
    clear_name();
    rebuild_list();
  } else if (is_directory_entry(entry)) {
    clear_name();
    child_path(selector.path, entry.name);
    rebuild_list();
  } else {
    std::strcpy(selector.name, entry.name);
    selector.name_typed = false;
  }
}

SelectorOutcome handle_event(int event, int previous) {
  switch (event) {
    case EVENT_ESC:
      return SelectorOutcome::cancelled;
    case EVENT_LEFT:
    case EVENT_RIGHT:
    case EVENT_TAB:
      move_focus(event);
      return SelectorOutcome::open;
    case EVENT_ENTER:
      return enter(previous);
    case EVENT_BACKSPACE:
      backspace();
      return SelectorOutcome::open;
    default:
      break;
  }
  if (event >= EXTENDED_EVENT) {
    if (selector.dialog_focus == DialogFocus::list) list_key(event);
  } else if (selector.dialog_focus == DialogFocus::name_field) {
    edit_name(selector.name, event);
    selector.name_typed = true;
  }
  return SelectorOutcome::open;
}

bool file_selector(const char* title, char* path, char* name) {
  SelectorOutcome outcome = SelectorOutcome::cancelled;
  if (open_selector(title, path, name)) {
    outcome = SelectorOutcome::open;
    while (outcome == SelectorOutcome::open) {
      poll_mouse();
      load_work(selector.saved_screen);
      draw_cursor();
      present();
      int previous = selector.list_cursor;
      const int event = next_event(previous);
      if (event == NO_EVENT) continue;
      outcome = handle_event(event, previous);
      draw_selector();
    }
  }
  close_selector(outcome == SelectorOutcome::confirmed);
  return outcome == SelectorOutcome::confirmed;
}
