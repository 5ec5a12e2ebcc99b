// The frame commands.  Arriving at another frame takes the undo snapshot
// of it, so that UNDO (Backspace) never carries one frame's picture into
// another.
#include "paint/frame_commands.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "history/history.h"
#include "show/frame_player.h"
#include "state/frames.h"
#include "state/workspace.h"
#include "ui/panel.h"

namespace {
constexpr int DELAY_ANSWER_BYTES = 20;

// Call this only after select_frame, since it snapshots whatever picture is current. It copies
// just the work_width by work_height bytes in use, not the whole PICTURE_BYTES.
void arrived() {
  const size_t visible = static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height);
  std::memcpy(workspace.undo_buffer, current_picture().pixels, visible);
}

void step_frames(int by) {
  const int slot = workspace.current_slot;
  const int count = frame_count(slot);
  if (count < 2) return;
  // Must come before the switch, while the frame being left is still the current one.
  history_step(slot);
  // Adding count keeps the left side of % from going negative: with 3 frames, stepping back from 0
  // gives (0 - 1 + 3) % 3 = 2.
  select_frame(slot, (current_frame(slot) + by + count) % count);
  history_frame_selected(slot);
  arrived();
}
}  // namespace

void next_frame() { step_frames(1); }

void previous_frame() { step_frames(-1); }

void new_frame() {
  const int slot = workspace.current_slot;
  if (frame_count(slot) >= MAX_FRAMES) {
    panel.notice = "1000 FRAMES: NO MORE IN ONE PICTURE";
    return;
  }
  // Allocated before the history group opens, so running out of memory returns with strip and
  // history untouched.
  FrameBuffer copy = new_frame_buffer();
  if (copy == nullptr) {
    panel.notice = "NOT ENOUGH MEMORY FOR A NEW FRAME";
    return;
  }
  std::memcpy(copy.get(), current_picture().pixels, PICTURE_BYTES);
  history_begin_frames(slot);
  const int at = current_frame(slot) + 1;
  insert_frame(slot, at, std::move(copy));
  history_frame_inserted(slot, at);
  select_frame(slot, at);
  history_end_frames(slot);
  arrived();
}

void delete_frame() {
  const int slot = workspace.current_slot;
  const int count = frame_count(slot);
  // Keeps the last frame, and guarantees the selection below a neighbour: of two frames, deleting
  // 0 selects 1 and deleting 1 selects 0.
  if (count < 2) return;
  history_begin_frames(slot);
  const int gone = current_frame(slot);
  // Reported while the frame is still in the strip; take_frame follows only once another frame is
  // selected.
  history_frame_removing(slot, gone);
  // The frame after it takes its place; after the last, the one before.
  select_frame(slot, gone + 1 < count ? gone + 1 : gone - 1);
  take_frame(slot, gone);
  history_end_frames(slot);
  arrived();
}

void toggle_onion_skin() { frame_state.onion_skin = !frame_state.onion_skin; }

void play_frames_command() { play_frames(workspace.current_slot); }

void frame_delay() {
  FrameStrip& strip = strip_of(workspace.current_slot);
  char prompt[40];
  std::snprintf(prompt, sizeof prompt, "FRAME DELAY MS (%d):", strip.delay_ms);
  int ms = 0;
  // A failed prompt or a number below 1 keeps the old delay; one that is too large is capped.
  if (!prompt_number(prompt, ms, DELAY_ANSWER_BYTES) || ms < 1) return;
  strip.delay_ms = std::min(ms, MAX_FRAME_DELAY_MS);
}

// True means the key was recognised, even if the command changed nothing, as when stepping with a
// single frame.
bool tool_frame_key(int key) {
  switch (key) {
    case KEY_NEXT_FRAME: next_frame(); return true;
    case KEY_PREVIOUS_FRAME: previous_frame(); return true;
    case KEY_NEW_FRAME: new_frame(); return true;
    case KEY_ONION_SKIN: toggle_onion_skin(); return true;
    default: return false;
  }
}
