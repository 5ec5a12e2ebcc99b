// What every painting tool shares: entering a tool, committing into the slot,
// the frame step with cross-hair, label and keys, and the rubber-band rectangle.
#include <cstdio>
#include "gfx/onion.h"
#include "gfx/primitives.h"
#include "history/history.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/pc/records.h"
#include "paint/block_commands.h"
#include "paint/cycle_show.h"
#include "paint/frame_commands.h"
#include "paint/lens.h"
#include "paint/tools.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/label.h"
#include "video/display.h"

PIXORRA_RECORD(program, ToolFrameState, tool_frame_state);

namespace {
constexpr int SWATCH = 8;  // the colour swatch: an 8 x 8 frame in white_index round the colour

// Runs a command started by a key inside a tool.  Such a command has frame
// loops of its own that take the same keys, so a held key would nest
// commands without end; past MAX_NESTED_COMMANDS the key is dropped.
void run_nested(void (*command)()) {
  if (tool_frame_state.nested_commands >= MAX_NESTED_COMMANDS) return;
  ++tool_frame_state.nested_commands;
  command();
  --tool_frame_state.nested_commands;
}

// The keys that work inside every tool; the commands they start run to
// their end, and the tool then carries on.  A key that starts a command
// with frames of its own goes through run_nested.
void tool_key(int key) {
  if (tool_history_key(key) || tool_frame_key(key)) return;
  switch (key) {
    case 8:
      undo();
      history_step();
      break;
    case '+':
      if (edit.draw_colour != 255) ++edit.draw_colour;
      break;
    case '-':
      if (edit.draw_colour != 0) --edit.draw_colour;
      break;
    case 13:
      run_nested(lens_command);
      break;
    case 27:
      run_nested(get_cut_object);
      break;
    case '<':
      run_nested(mirror_block_left_right);
      break;
    case '>':
      run_nested(mirror_block_top_bottom);
      break;
    case 'D':
      run_nested(rotate_block);
      break;
    case 'Z':
      run_nested(zoom_block);
      break;
    case 0:  // an extended key: the arrows mirror the block
      switch (read_key()) {  // the scan code as it comes: 68h is no Up
        case 0x48:  // Up
        case 0x50:  // Down
          run_nested(mirror_block_top_bottom);
          break;
        case 0x4B:  // Left
        case 0x4D:  // Right
          run_nested(mirror_block_left_right);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void draw_crosshair(int x, int y) {
  const uint8_t white = edit.white_index;
  if (y > 0) draw_line(x, 0, x, y - 1, white, false);
  if (y < screen.work_height - 1) draw_line(x, y + 1, x, screen.work_height - 1, white, false);
  if (x > 0) draw_line(0, y, x - 1, y, white, false);
  if (x < screen.work_width - 1) draw_line(x + 1, y, screen.work_width - 1, y, white, false);
}
}  // namespace

void enter_tool() {
  PictureSlot& slot = current_picture();
  find_black_white(slot.palette);
  set_palette(slot.palette);
  load_work(slot.pixels);
  store_work(workspace.undo_buffer);
}

bool tool_history_key(int key) {
  bool moved = false;
  if (key == KEY_STEP_BACK) {
    moved = history_back();
  } else if (key == KEY_STEP_FORWARD) {
    moved = history_forward();
  } else {
    return false;
  }
  if (moved) {
    PictureSlot& slot = current_picture();
    find_black_white(slot.palette);
    set_palette(slot.palette);
    load_work(slot.pixels);
  }
  return true;
}

bool stroke_ended(Stroke& stroke) {
  const bool held = input.pointer_buttons == 1;
  const bool ended = stroke.held && !held;
  stroke.held = held;
  return ended;
}

void poll_tool_mouse() {
  poll_mouse();
  // Ctrl is asked for only as the left button goes down.
  const bool pressed = input.pointer_buttons == 1 && !tool_frame_state.left_held;
  tool_frame_state.left_held = input.pointer_buttons == 1;
  if (!pressed || !ctrl_held()) return;
  edit.draw_colour = picture_pixel(input.pointer_x, input.pointer_y);
  wait_for_release();
  tool_frame_state.left_held = false;
}

void target_slot() { screen.work_buffer = current_picture().pixels; }

void target_work() { screen.work_buffer = screen.work_area; }

void format_tool_label(int x, int y, int ax, int ay, char* out, size_t size) {
  const int a = ax < 0 ? x : (ax > x ? ax - x : x - ax) + 1;
  const int b = ay < 0 ? y : (ay > y ? ay - y : y - ay) + 1;
  std::snprintf(out, size, "%d-%d", a, b);
}

void draw_tool_label(const char* label) {
  draw_picture_label(0, 0, label);
  // A dark pixel left, right and below the swatch's frame, so the frame
  // stands out from a light picture too.
  const int x = text_width(label);
  const uint8_t dark = darkest_entry(current_picture().palette);
  fill_rect(x, 0, x + SWATCH + 1, SWATCH, dark);
  draw_rect(x + 1, 0, x + SWATCH, SWATCH - 1, edit.white_index, false, false);
  fill_rect(x + 2, 1, x + SWATCH - 1, SWATCH - 2, edit.draw_colour);
}

void tool_frame(int anchor_x, int anchor_y) {
  const int x = input.pointer_x, y = input.pointer_y;
  if (tool_frame_state.shows_picture) draw_onion_skin(current_picture().palette);
  draw_crosshair(x, y);
  char label[32];
  format_tool_label(x, y, anchor_x, anchor_y, label, sizeof label);
  draw_tool_label(label);
  if (tool_frame_state.hint != nullptr) draw_picture_label(HINT_X, 0, tool_frame_state.hint);
  cycle_frame();
  present();
  if (!key_waiting()) return;
  tool_key(dos_toupper(read_key()));
  wait_for_release();
}

bool select_rect(int& x0, int& y0, int& x1, int& y1) {
  x0 = -1;
  for (;;) {
    poll_tool_mouse();
    load_work(current_picture().pixels);
    tool_frame(-1, -1);
    if (input.pointer_buttons == 1) {
      x0 = input.pointer_x;
      y0 = input.pointer_y;
      while (input.pointer_buttons == 1) {
        poll_mouse();
        load_work(current_picture().pixels);
        const int x = input.pointer_x, y = input.pointer_y;
        const uint8_t white = edit.white_index;
        draw_line(x0, y0, x, y0, white, false);
        draw_line(x0, y0, x0, y, white, false);
        draw_line(x, y0, x, y, white, false);
        draw_line(x0, y, x, y, white, false);
        tool_frame(x0, y0);
      }
      x1 = input.pointer_x;
      y1 = input.pointer_y;
      return true;
    }
    if (input.pointer_buttons == 2) return false;
  }
}
