// The FLI/FLC player: frames decoded one at a time (files/animations/flic.h),
// the stop keys read through the held-key handler and the frame time counted
// in timer ticks.
#include "show/animation_player.h"
#include "input/input.h"
#include "video/display.h"

namespace {
// Esc, Space, Enter, left Ctrl, right Ctrl, or the joystick's first button.
bool stop_key_held() {
  for (int code : {1, 57, 28, 29, 128 + 29}) {
    if (key_held(code)) return true;
  }
  return joystick_button();
}

// Waits until `ticks` have passed since t0; false when a stop key cut it
// short (so that a long frame time never keeps the user waiting).
bool wait_frame_time(uint32_t t0, uint32_t ticks) {
  while (read_ticks() - t0 < ticks) {
    if (stop_key_held()) return false;
  }
  return true;
}
}  // namespace

void put_frame_colours(const FrameColours& colours) {
  if (!colours.any) return;
  for (int first = 0; first < 256;) {
    if (!colours.changed[first]) {
      ++first;
      continue;
    }
    int end = first;
    while (end < 256 && colours.changed[end]) ++end;
    write_dac(first, end - first, colours.rgb + 3 * first);
    first = end;
  }
}

bool play_animation(const char* name, bool repeat, long time_limit, int* shown) {
  return play_opened_animation(open_animation(name), repeat, time_limit, shown);
}

bool play_opened_animation(Animation* a, bool repeat, long time_limit, int* shown) {
  if (shown != nullptr) *shown = 0;
  if (a == nullptr) return false;
  install_key_handler();
  uint32_t start = read_ticks();
  bool stop = false;
  bool played = false;
  // A stop key seen while waiting counts at the start of the next pass, as
  // one held then does: that pass's frame is still shown.
  bool stop_seen = false;
  while (!stop) {
    if (stop_seen || stop_key_held()) stop = true;
    if (time_limit > 0 && static_cast<long>(read_ticks() - start) >= time_limit) stop = true;
    if (!repeat && a->current_frame >= a->frames - 1) stop = true;
    uint32_t t0 = read_ticks();
    if (play_frame(*a, screen.work_buffer, screen.work_width, screen.work_height)) {
      played = true;
      if (shown != nullptr) ++*shown;
    } else {
      stop = true;
    }
    put_frame_colours(a->colours);
    if (!wait_frame_time(t0, 2u * a->speed)) stop_seen = true;
    wait_retrace();
    present();
  }
  remove_key_handler();
  close_animation(a);
  return played;
}

bool load_animation(const char* name, PictureSlot& slot, int* shown) {
  if (!play_animation(name, false, 0, shown)) return false;
  store_work(slot.pixels);
  read_palette(slot.palette);
  return true;
}
