// The frame player.  Each frame is due a whole number of delays after the
// start, counted in timer ticks, so the frame times do not drift; between
// two frames it only waits for input (each poll yields to the host).
#include "show/frame_player.h"
#include "input/input.h"
#include "state/frames.h"
#include "video/display.h"

unsigned long frame_due(unsigned long shown, int delay_ms) {
  return static_cast<unsigned long>(static_cast<unsigned long long>(shown) * static_cast<unsigned>(delay_ms) *
                                    TIMER_RATE / 1000);
}

namespace {
// A key (read, with an extended key's second byte) or a button ends it.
bool stopped() {
  poll_mouse();
  if (input.pointer_buttons != 0) {
    wait_for_release();
    return true;
  }
  if (!key_waiting()) return false;
  if (read_key() == 0) read_key();
  return true;
}
}  // namespace

void play_frames(int slot) {
  const PictureSlot& picture = workspace.slots[slot];
  set_palette(picture.palette);
  wait_for_release();
  const int count = frame_count(slot);
  const int delay = strip_of(slot).delay_ms;
  const uint32_t start = read_ticks();
  for (unsigned long shown = 0;; ++shown) {
    load_work(frame_pixels(slot, static_cast<int>(shown % static_cast<unsigned long>(count))));
    present();
    const unsigned long due = frame_due(shown + 1, delay);
    while (static_cast<unsigned long>(read_ticks() - start) < due) {
      if (stopped()) return;
    }
    if (stopped()) return;
  }
}
