// The slot takes the frames read: the old frames but the current one go
// first, the new ones go in after it, and the old current one goes last,
// each a frame operation of one history step (the caller's group), so that
// at no time more than one frame beyond the new ones is held.
#include "app/frames_file.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "app/commands.h"
#include "files/picture/animation_file.h"
#include "files/picture/picture.h"
#include "history/history.h"
#include "machine/dos/dos.h"
#include "show/animation_player.h"
#include "state/cycling.h"
#include "state/frames.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr const char* CUT_NOTICE = "ONLY THE FIRST 1000 FRAMES ARE KEPT";

size_t visible_bytes() { return static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height); }

// The strip of the slot becomes `frames`, frame `keep` current; what lies
// beyond the display in the slot's buffer stays in every frame.
void take_frames(int slot, std::vector<FrameBuffer>& frames, int keep) {
  const size_t visible = visible_bytes();
  const uint8_t* old = workspace.slots[slot].pixels;
  for (FrameBuffer& f : frames) std::memcpy(f.get() + visible, old + visible, PICTURE_BYTES - visible);
  replace_frames(slot, frames, keep);
}
}  // namespace

void replace_frames(int slot, std::vector<FrameBuffer>& frames, int keep) {
  for (int i = frame_count(slot) - 1; i >= 0; --i) {
    if (i == current_frame(slot)) continue;
    history_frame_removing(slot, i);
    take_frame(slot, i);
  }
  const int n = static_cast<int>(frames.size());
  for (int i = 0; i < n; ++i) {
    insert_frame(slot, 1 + i, std::move(frames[static_cast<size_t>(i)]));
    history_frame_inserted(slot, 1 + i);
  }
  select_frame(slot, 1 + keep);
  history_frame_removing(slot, 0);
  take_frame(slot, 0);
}

namespace {

void keep_read_frames(ReadFrames& read, int slot, int keep, const FrameGeometry& g) {
  map_frames_to(read, keep, g);
  take_frames(slot, read.frames, keep);
  workspace.slots[slot].palette = read.palettes[0];
  strip_of(slot).delay_ms = read.delay_ms;
  if (read.cut) panel.notice = CUT_NOTICE;
}
}  // namespace

bool load_animation_frames(const char* name, int slot) {
  PictureSlot& picture = workspace.slots[slot];
  FrameGeometry g{screen.work_width, screen.work_height};
  std::vector<uint8_t> start(screen.work_buffer, screen.work_buffer + visible_bytes());
  g.start = start.data();
  read_palette(g.start_palette);
  int shown = 0;
  if (!play_animation(name, false, 0, &shown)) return false;
  ReadFrames read;
  const bool kept = load_frames(name, g, read).status != ReadStatus::refused;
  const int count = static_cast<int>(read.frames.size());
  if (!kept || shown < 1) {
    // The frames could not be had a second time: the one shown, as ever.
    store_work(picture.pixels);
    read_palette(picture.palette);
    return true;
  }
  const int keep = std::min(shown, count) - 1;
  if (shown <= count) {
    // The frame the playback ended on, as the screen shows it.
    std::memcpy(read.frames[static_cast<size_t>(keep)].get(), screen.work_buffer, visible_bytes());
    read_palette(read.palettes[read.palette_of[static_cast<size_t>(keep)]]);
  }
  keep_read_frames(read, slot, keep, g);
  return true;
}

bool load_gif_frames(const char* name, int slot) {
  char upper[1024];
  std::snprintf(upper, sizeof upper, "%s", name);
  dos_strupr(upper);
  name = upper;
  const PictureReaderRow* row = find_reader_row(name);
  if (row == nullptr || std::strcmp(row->text, ".GIF") != 0) return false;
  FrameGeometry g{screen.work_width, screen.work_height};
  g.start_palette = workspace.slots[slot].palette;
  ReadFrames read;
  if (load_frames(name, g, read).status == ReadStatus::refused) return false;
  keep_read_frames(read, slot, static_cast<int>(read.frames.size()) - 1, g);
  cycling.slots[slot] = default_ranges();
  return true;
}

SaveError save_slot(char* name, int slot) {
  dos_strupr(name);
  if (find_writer_row(name)->text != nullptr || !animation_save_name(name)) return save_with_ranges(name, slot);
  const int count = frame_count(slot);
  std::vector<const uint8_t*> frames(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) frames[static_cast<size_t>(i)] = frame_pixels(slot, i);
  const AnimationImage image{frames.data(), count, screen.work_width, screen.work_height, strip_of(slot).delay_ms};
  return save_animation(name, image, workspace.slots[slot].palette);
}
