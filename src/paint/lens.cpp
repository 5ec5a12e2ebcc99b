// LENS: the magnifier that follows the pointer to choose an area, and the
// enlarged view in which single pixels are set, filled and picked, colours
// are taken from the palette strip and the area moves with the arrow keys.
#include "paint/lens.h"
#include <algorithm>
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/pc/records.h"
#include "paint/cycle_show.h"
#include "paint/tools.h"
#include "state/workspace.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "video/display.h"

PIXORRA_RECORD(program, LensState, lens);

namespace {
constexpr int BOX_WIDTH = 2 * LENS_COLUMNS;  // the magnifier box, inside its outline
constexpr int BOX_HEIGHT = 2 * LENS_ROWS;
constexpr int VIEW_BOTTOM = 200;             // below the palette strip
constexpr char VIEW_HINT[] = "SPACE, ESC: AIM. ESC WHILE AIMING: LEAVE";
constexpr int ESC_KEY = 27;

// The view's keys, under the palette strip where the screen has room (the
// label's place at the top left is the view's first row of cells).
void draw_view_hint() {
  if (screen.work_height > VIEW_BOTTOM) draw_picture_label(0, VIEW_BOTTOM, VIEW_HINT);
}

// The picture pixel under the pointer's cell; beyond the view in the wide
// modes the same arithmetic reaches columns past the area.
void pointed_pixel(int& x, int& y) {
  x = lens.lens_x + input.pointer_x / LENS_CELL;
  y = lens.lens_y + input.pointer_y / LENS_CELL;
}

void fill_in_slot(int x, int y) {
  target_slot();
  flood_fill(x, y, edit.draw_colour, edit.draw_rainbow);
  target_work();
}

void put_in_slot(int x, int y) {
  target_slot();
  put_pixel(x, y, edit.draw_colour);
  target_work();
}

// The keys of the view; Space and Esc may end the view, which is then false.
bool view_key(int key, int px, int py) {
  if (tool_history_key(key)) return true;
  switch (key) {
    case ESC_KEY:  // back to aiming, as both buttons
      return false;
    case 0:  // an extended key: the arrows move the area
      switch (read_key()) {  // the scan code as it comes: 68h is no Up
        case 0x48:
          if (lens.lens_y > 0) --lens.lens_y;
          break;
        case 0x50:
          if (lens.lens_y < screen.work_height - 1) ++lens.lens_y;
          break;
        case 0x4B:
          if (lens.lens_x > 0) --lens.lens_x;
          break;
        case 0x4D:
          if (lens.lens_x < screen.work_width - 1) ++lens.lens_x;
          break;
        default:
          break;
      }
      break;
    case 8:
      undo();
      history_step();
      break;
    case 13:
      fill_in_slot(px, py);
      history_step();
      break;
    case ' ': {
      const bool placed = choose_lens_area();
      wait_for_release();
      return placed;
    }
    case '+':
      if (edit.draw_colour != 255) ++edit.draw_colour;
      break;
    case '-':
      if (edit.draw_colour != 0) --edit.draw_colour;
      break;
    default:
      break;
  }
  return true;
}

// The buttons of the view; both buttons end the view, which is then false.
bool view_buttons(int px, int py) {
  const bool in_view = input.pointer_y < LENS_VIEW_HEIGHT;
  switch (input.pointer_buttons) {
    case 1:
      if (alt_held()) {
        fill_in_slot(px, py);
      } else if (in_view) {
        put_in_slot(px, py);
      } else {
        edit.draw_colour = static_cast<uint8_t>(std::min(input.pointer_x, 255));
      }
      break;
    case 2:
      if (in_view) {
        target_slot();
        edit.draw_colour = get_pixel(px, py);
        target_work();
      }
      break;
    case 3:
      wait_for_release();
      return false;
    default:
      break;
  }
  return true;
}

void view_loop() {
  Stroke stroke;
  for (;;) {
    poll_mouse();
    // Beside the view (the 640-wide modes) the picture shows as it is, not
    // the magnifier box and the cursors of earlier passes.
    load_work(current_picture().pixels);
    draw_lens_view();
    draw_view_hint();
    draw_picture_cursor();
    cycle_frame();
    present();
    int px, py;
    pointed_pixel(px, py);
    const bool stay = key_waiting() ? view_key(dos_toupper(read_key()), px, py) : view_buttons(px, py);
    // A press of the left button that painted or filled is one step.
    if (stroke_ended(stroke)) history_step();
    if (!stay) return;
  }
}
}  // namespace

void draw_magnifier(int x, int y) {
  x = std::min(x, screen.clip_right - (LENS_COLUMNS - 1));
  y = std::min(y, screen.clip_bottom - (LENS_ROWS - 1));
  int px = x - 15, py = y - 9;
  if (px < screen.clip_left + 1) px = screen.clip_left + 1;
  else if (px > screen.clip_right - BOX_WIDTH) px = screen.clip_right - BOX_WIDTH;
  if (py < screen.clip_top + 1) py = screen.clip_top + 1;
  else if (py > screen.clip_bottom - BOX_HEIGHT) py = screen.clip_bottom - BOX_HEIGHT;
  draw_rect(px - 1, py - 1, px + BOX_WIDTH, py + BOX_HEIGHT, edit.white_index, false, false);
  for (int j = 0; j < LENS_ROWS; ++j) {
    for (int i = 0; i < LENS_COLUMNS; ++i) {
      fill_rect(px + 2 * i, py + 2 * j, px + 2 * i + 1, py + 2 * j + 1, picture_pixel(x + i, y + j));
    }
  }
}

bool choose_lens_area() {
  enter_tool();
  do {
    poll_mouse();
    load_work(current_picture().pixels);
    draw_magnifier(input.pointer_x, input.pointer_y);
    cycle_frame();
    present();
    // Esc ends the aiming as the right button does; other keys have no
    // meaning here.
    if (key_waiting() && read_key_event() == ESC_KEY) return false;
  } while (input.pointer_buttons == 0);
  // The left button places the area, alone or with another; the right alone cancels.
  if ((input.pointer_buttons & 1) != 0) {
    lens.lens_x = std::min(input.pointer_x, screen.work_width - (LENS_COLUMNS - 1));
    lens.lens_y = std::min(input.pointer_y, screen.work_height - (LENS_ROWS - 1));
  }
  return input.pointer_buttons != 2;
}

void draw_lens_view() {
  lens.lens_x = std::clamp(lens.lens_x, 0, screen.work_width - LENS_COLUMNS);
  lens.lens_y = std::clamp(lens.lens_y, 0, screen.work_height - LENS_ROWS);
  for (int i = 0; i < LENS_ROWS; ++i) {
    for (int j = 0; j < LENS_COLUMNS; ++j) {
      fill_rect(LENS_CELL * j, LENS_CELL * i, LENS_CELL * j + LENS_CELL - 1, LENS_CELL * i + LENS_CELL - 1,
                picture_pixel(lens.lens_x + j, lens.lens_y + i));
    }
  }
  for (int i = 0; i < 256; ++i) {
    draw_line(i, LENS_VIEW_HEIGHT, i, 199, static_cast<uint8_t>(i), false);
  }
  fill_rect(256, LENS_VIEW_HEIGHT, 319, 199, edit.draw_colour);
}

void lens_command() {
  enter_tool();
  for (;;) {
    poll_mouse();
    const bool placed = choose_lens_area();
    wait_for_release();
    if (!placed) return;
    view_loop();
  }
}
