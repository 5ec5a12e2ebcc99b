// SWITCH GFXMODE: the next display mode, 13h -> 100h -> 101h -> 13h, with
// every slot re-laid out when the row length changes and the panel kept on
// the new screen.
#include <cstring>
#include "app/commands.h"
#include "files/picture/relayout.h"
#include "history/history.h"
#include "input/input.h"
#include "state/frames.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
// Every frame of the slot folded into the new layout; the fold only moves
// bytes, and the history follows it by itself (history_relayout).
void fold_frames(int slot, uint8_t* area) {
  for (int i = 0; i < frame_count(slot); ++i) fold_picture(frame_pixels(slot, i), area, screen.work_width);
}

// What the re-layout clears behind the fold in every frame of the slot: the
// change the history keeps of each other frame (the current frame's is the
// step history_end_frames makes).
void clear_behind_frames(int slot) {
  clear_behind_fold(workspace.slots[slot].pixels);
  const int count = frame_count(slot);
  if (count < 2) return;
  FrameBuffer before = history_on() ? new_frame_buffer() : nullptr;
  for (int i = 0; i < count; ++i) {
    if (i == current_frame(slot)) continue;
    uint8_t* frame = frame_pixels(slot, i);
    if (before != nullptr) std::memcpy(before.get(), frame, PICTURE_BYTES);
    clear_behind_fold(frame);
    if (before != nullptr) history_frame_changed(slot, i, before.get());
  }
}
}  // namespace

namespace {
void switch_mode(bool slots_blank) {
  uint8_t* area = new_zeroed_buffer(RELAYOUT_BYTES);
  if (area != nullptr) {
    int from = screen.display_mode;
    int to = from == MODE_320x200 ? MODE_640x400 : from == MODE_640x400 ? MODE_640x480 : MODE_320x200;
    if (set_display_mode(to)) {
      reset_mouse();
      const bool refold = from != MODE_640x400 && !slots_blank;
      if (refold) history_relayout(from == MODE_320x200 ? 320 : 640, screen.work_width);
      for (int i = 0; i < SLOT_COUNT; ++i) {
        if (refold) fold_frames(i, area);
        history_begin_frames(i);
        if (refold) clear_behind_frames(i);
        history_end_frames(i);
      }
    }
    free_zeroed_buffer(area);
  }
  panel.panel_x %= screen.work_width;
  panel.panel_y %= screen.work_height;
}
}  // namespace

void switch_display_mode() { switch_mode(false); }

void switch_display_mode_of_blank_slots() { switch_mode(true); }
