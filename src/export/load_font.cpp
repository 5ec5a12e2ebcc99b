// LOAD FONT: picks a picture with the file selector, shows it with the cell
// grid, lets the user point at the row of the first character (the space)
// and size the cells with Alt held, and rebuilds text_font from it.
#include "export/load_font.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include "files/picture/picture.h"
#include "gfx/primitives.h"
#include "input/input.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/font.h"
#include "ui/label.h"
#include "video/display.h"

namespace {
constexpr int SMALLEST_CELL = 2;

// The selector's starting path and name from where the text font came from;
// false when the directory leaves no room for the pattern.
bool start_from_text_font(char* path, char* name) {
  std::snprintf(name, SELECTOR_NAME_BYTES, "%s", text_font_file);
  return selector_start_path(text_font_directory, "*.*", path);
}

// The text font remembers the file name from name and the directory from path.
void remember_text_font(const char* path, const char* name) {
  const char* slash = std::strrchr(name, '\\');
  std::snprintf(text_font_file, sizeof text_font_file, "%.255s", slash == nullptr ? name : slash + 1);
  const char* pattern = std::strrchr(path, '\\');
  const int length = static_cast<int>(pattern == nullptr ? 0 : pattern - path);
  std::snprintf(text_font_directory, sizeof text_font_directory, "%.*s", length, path);
}

// The first cell, which stands in for the mouse cursor on this screen.
void outline_first_cell(int y0, int cw, int ch) {
  draw_rect(0, y0, cw - 1, y0 + ch - 1, edit.white_index, false, false);
}

// The status line at the bottom of the screen, readable in the font picture's palette.
void draw_status(const char* text) {
  draw_label_in(0, screen.work_height - 8, text, workspace.scratch_palette);
}

// Alt held: the pointer sizes the cells from (0, y0) until Alt is let go.
void size_cells(const uint8_t* scratch, int y0, int& cw, int& ch) {
  while (alt_held()) {
    poll_mouse();
    load_work(scratch);
    char status[48];
    std::snprintf(status, sizeof status, "CHOOSE CHARSIZE: %d-%d", cw, ch);
    draw_status(status);
    cw = std::max(SMALLEST_CELL, input.pointer_x);
    ch = std::max(SMALLEST_CELL, input.pointer_y - y0);
    outline_first_cell(y0, cw, ch);
    present();
  }
}
}  // namespace

void draw_font_grid(int cw, int ch) {
  for (int i = 0; i < screen.work_height / ch; ++i) {
    draw_line(screen.clip_left, i * ch, screen.clip_right, i * ch, edit.white_index, false);
  }
  for (int j = 0; j < screen.work_width / cw; ++j) {
    draw_line(j * cw, screen.clip_top, j * cw, screen.clip_bottom, edit.white_index, false);
  }
}

uint8_t choose_font_cells(const uint8_t* scratch, int& y0, int& cw, int& ch) {
  // The current font's size, even below the smallest one Alt can choose; a
  // font that was never built has none, and the grid needs one.
  if (cw == 0) cw = SMALLEST_CELL;
  if (ch == 0) ch = SMALLEST_CELL;
  do {
    poll_mouse();
    load_work(scratch);
    draw_font_grid(cw, ch);
    draw_status("CHOOSE FIRST CHAR (SPACE)/-ALT-SIZE");
    y0 = input.pointer_y;
    size_cells(scratch, y0, cw, ch);
    set_pointer(0, y0);
    outline_first_cell(y0, cw, ch);
    present();
  } while (input.pointer_buttons == 0);
  return input.pointer_buttons;
}

void load_font() {
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES];
  if (!start_from_text_font(path, name)) return;
  if (!file_selector("- LOAD FONT -", path, name)) return;
  std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[PICTURE_BYTES]());
  if (scratch == nullptr) return;
  load_picture(name, scratch.get(), workspace.scratch_palette);
  set_palette(workspace.scratch_palette);

  int y0 = 0;
  int cw = text_font.cell_width, ch = text_font.cell_height;
  if (choose_font_cells(scratch.get(), y0, cw, ch) == 1) {
    load_work(scratch.get());
    build_font(name, y0, 32, cw, ch, text_font);
  }
  scratch.reset();
  remember_text_font(path, name);
}
