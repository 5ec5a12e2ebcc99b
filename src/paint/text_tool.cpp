// TEXT/ZOOM-ALT-: the line typed so far is drawn with text_font at the
// pointer, which is its top-left corner; the left button stamps it into the
// picture on every pass, Enter commits it and moves to the next line, and
// holding ALT sets the font's cell size by the pointer's distance.
#include "paint/text_tool.h"
#include "paint/cycle_show.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "paint/tools.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/label.h"
#include "video/display.h"

namespace {
constexpr int LINE_STEP = 8;  // Enter moves the pointer this far down, whatever the cell height
constexpr char ZOOM_HINT[] = "HOLD ALT AND MOVE: TEXT SIZE";

void draw_crosshair(int ax, int ay) {
  const uint8_t white = edit.white_index;
  if (ay > 0) draw_line(ax, 0, ax, ay - 1, white, false);
  if (ay < screen.clip_bottom) draw_line(ax, ay + 1, ax, screen.clip_bottom, white, false);
  if (ax > 0) draw_line(0, ay, ax - 1, ay, white, false);
  if (ax < screen.clip_right) draw_line(ax + 1, ay, screen.clip_right, ay, white, false);
}

// The picture with the line at the anchor, the cross-hair and the anchor's
// label, beside it how to zoom or, while zooming, the cell size.
void draw_view(const char* text_line, int ax, int ay, bool zooming) {
  load_work(current_picture().pixels);
  draw_text(text_font, ax, ay, text_line);
  draw_crosshair(ax, ay);
  char label[32];
  std::snprintf(label, sizeof label, "%d-%d", ax, ay);
  draw_picture_label(0, 0, label);
  char hint[32];
  std::snprintf(hint, sizeof hint, "TEXT SIZE %d-%d", text_font.cell_width, text_font.cell_height);
  draw_picture_label(HINT_X, 0, zooming ? hint : ZOOM_HINT);
  cycle_frame();
  present();
}

void draw_into_slot(const char* text_line, int ax, int ay) {
  target_slot();
  draw_text(text_font, ax, ay, text_line);
  target_work();
}
}  // namespace

uint8_t zoomed_cell_size(int pointer, int anchor) {
  return static_cast<uint8_t>(std::max(2, pointer - anchor) & 0xFF);
}

void edit_text_line(char* text_line, int key) {
  const size_t length = std::strlen(text_line);
  if (key == 27) {
    text_line[0] = '\0';
  } else if (key == 8) {
    if (length > 0) text_line[length - 1] = '\0';
  } else if (key >= 32 && length < TEXT_LINE_BYTES - 1) {
    // A full line takes no more characters.
    text_line[length] = static_cast<char>(key);
    text_line[length + 1] = '\0';
  }
}

void text_tool() {
  enter_tool();
  char text_line[TEXT_LINE_BYTES] = "";
  bool scan_code_next = false;  // the key after a 0 is an extended key's scan code
  Stroke stroke;
  do {
    poll_tool_mouse();
    const int ax = input.pointer_x, ay = input.pointer_y;
    while (alt_held()) {
      poll_mouse();
      text_font.cell_width = zoomed_cell_size(input.pointer_x, ax);
      text_font.cell_height = zoomed_cell_size(input.pointer_y, ay);
      draw_view(text_line, ax, ay, true);
    }
    draw_view(text_line, ax, ay, false);
    if (key_waiting()) {
      const int key = read_key();
      if (key == 13) {
        draw_into_slot(text_line, ax, ay);
        history_step();
        text_line[0] = '\0';
        // The next line, with the pointer kept on the screen.
        set_pointer(ax, std::min(ay + LINE_STEP, screen.clip_bottom));
      } else if (scan_code_next || !tool_history_key(key)) {
        edit_text_line(text_line, key);
      }
      scan_code_next = key == 0;
    }
    if (input.pointer_buttons == 1) draw_into_slot(text_line, ax, ay);
    if (stroke_ended(stroke)) history_step();
  } while (input.pointer_buttons != 2);
}
