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
// Every frame of the slot in the new layout, the current one first; the
// history keeps the change of each other frame.
void relayout_frames(int slot, uint8_t* area) {
  relayout_with(workspace.slots[slot].pixels, area, screen.work_width);
  const int count = frame_count(slot);
  if (count < 2) return;
  FrameBuffer before = history_on() ? new_frame_buffer() : nullptr;
  for (int i = 0; i < count; ++i) {
    if (i == current_frame(slot)) continue;
    uint8_t* frame = frame_pixels(slot, i);
    if (before != nullptr) std::memcpy(before.get(), frame, PICTURE_BYTES);
    relayout_with(frame, area, screen.work_width);
    if (before != nullptr) history_frame_changed(slot, i, before.get());
  }
}
}  // namespace

void switch_display_mode() {
  uint8_t* area = new_zeroed_buffer(RELAYOUT_BYTES);
  if (area != nullptr) {
    int from = screen.display_mode;
    int to = from == MODE_320x200 ? MODE_640x400 : from == MODE_640x400 ? MODE_640x480 : MODE_320x200;
    if (set_display_mode(to)) {
      reset_mouse();
      for (int i = 0; i < SLOT_COUNT; ++i) {
        history_begin_frames(i);
        if (from != MODE_640x400) relayout_frames(i, area);
        history_end_frames(i);
      }
    }
    free_zeroed_buffer(area);
  }
  panel.panel_x %= screen.work_width;
  panel.panel_y %= screen.work_height;
}
