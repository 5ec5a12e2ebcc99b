// SWITCH GFXMODE: the next display mode, 13h -> 100h -> 101h -> 13h, with
// every slot re-laid out when the row length changes and the panel kept on
// the new screen.
#include "app/commands.h"
#include "files/picture/relayout.h"
#include "history/history.h"
#include "input/input.h"
#include "state/workspace.h"
#include "ui/panel.h"
#include "video/display.h"

void switch_display_mode() {
  uint8_t* area = new_zeroed_buffer(RELAYOUT_BYTES);
  if (area != nullptr) {
    int from = screen.display_mode;
    int to = from == MODE_320x200 ? MODE_640x400 : from == MODE_640x400 ? MODE_640x480 : MODE_320x200;
    if (set_display_mode(to)) {
      reset_mouse();
      if (from != MODE_640x400) {
        history_relayout(from == MODE_320x200 ? 320 : 640, screen.work_width);
        for (PictureSlot& slot : workspace.slots) relayout_with(slot.pixels, area, screen.work_width);
      }
      // The rows the fold cleared are a step of each slot's history.
      for (int i = 0; i < SLOT_COUNT; ++i) history_step(i);
    }
    free_zeroed_buffer(area);
  }
  panel.panel_x %= screen.work_width;
  panel.panel_y %= screen.work_height;
}
