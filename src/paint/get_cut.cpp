// GET/CUT-ALT- BLOCK and GET/CUT-ALT- OBJECT: take a rectangle, then paste it
// at the pointer until the right button; the left button stamps it into the
// picture, ALT adds it to the picture instead.
#include "history/history.h"
#include "input/input.h"
#include "paint/block_commands.h"
#include "paint/tools.h"
#include "video/display.h"

namespace {
enum class Paste { Block, Object };

constexpr char PASTE_HINT[] = "ALT: ADD, RIGHT: DONE";

void put_current(Paste paste, int x, int y) {
  const Block& block = blocks.current_block;
  if (alt_held()) {
    put_block_additive(x, y, block);
  } else if (paste == Paste::Object) {
    draw_block(x, y, block);
  } else {
    put_block(x, y, block);
  }
}

void get_cut(Paste paste) {
  PictureSlot& slot = current_picture();
  find_black_white(slot.palette);
  set_palette(slot.palette);
  load_work(slot.pixels);
  take_block();
  wait_for_release();
  if (!blocks.block_taken) return;
  const ToolHint hint(PASTE_HINT);
  Stroke stroke;
  do {
    poll_tool_mouse();
    load_work(current_picture().pixels);
    const int x = input.pointer_x, y = input.pointer_y;
    put_current(paste, x, y);
    tool_frame(-1, -1);
    if (input.pointer_buttons == 1) {
      target_slot();
      put_current(paste, x, y);
      target_work();
    }
    if (stroke_ended(stroke)) history_step();
  } while (input.pointer_buttons != 2);
}
}  // namespace

void get_cut_block() { get_cut(Paste::Block); }

void get_cut_object() { get_cut(Paste::Object); }
