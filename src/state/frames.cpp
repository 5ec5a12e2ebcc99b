// The strips of frames: the current frame's buffer is lent to the slot as
// its pixels and taken back when another frame becomes current, so that
// every buffer has one owner at a time.
#include "state/frames.h"
#include <cstdio>
#include <utility>
#include "machine/pc/records.h"

PIXORRA_RECORD(program, FrameState, frame_state);

namespace {
// A strip of one frame as a list, so that frames can go in beside it.
void open_strip(int slot) {
  FrameStrip& s = strip_of(slot);
  if (!s.frames.empty()) return;
  s.frames.resize(1);
  s.current = 0;
}
}  // namespace

FrameBuffer new_frame_buffer() { return FrameBuffer(new_zeroed_buffer(PICTURE_BYTES)); }

int frame_count(int slot) {
  const FrameStrip& s = strip_of(slot);
  return s.frames.empty() ? 1 : static_cast<int>(s.frames.size());
}

int current_frame(int slot) { return strip_of(slot).frames.empty() ? 0 : strip_of(slot).current; }

uint8_t* frame_pixels(int slot, int index) {
  FrameStrip& s = strip_of(slot);
  if (index == current_frame(slot)) return workspace.slots[slot].pixels;
  return s.frames[static_cast<size_t>(index)].get();
}

const uint8_t* frame_before(int slot) {
  const int count = frame_count(slot);
  if (count < 2) return nullptr;
  return frame_pixels(slot, (current_frame(slot) + count - 1) % count);
}

void select_frame(int slot, int index) {
  FrameStrip& s = strip_of(slot);
  if (s.frames.empty() || index == s.current) return;
  PictureSlot& picture = workspace.slots[slot];
  s.frames[static_cast<size_t>(s.current)].reset(picture.pixels);
  picture.pixels = s.frames[static_cast<size_t>(index)].release();
  s.current = index;
}

void insert_frame(int slot, int index, FrameBuffer buffer) {
  open_strip(slot);
  FrameStrip& s = strip_of(slot);
  s.frames.insert(s.frames.begin() + index, std::move(buffer));
  if (index <= s.current) ++s.current;
}

FrameBuffer take_frame(int slot, int index) {
  FrameStrip& s = strip_of(slot);
  FrameBuffer taken = std::move(s.frames[static_cast<size_t>(index)]);
  s.frames.erase(s.frames.begin() + index);
  if (index < s.current) --s.current;
  if (s.frames.size() == 1) s.frames.clear();
  return taken;
}

void drop_other_frames(int slot) {
  FrameStrip& s = strip_of(slot);
  s.frames.clear();
  s.current = 0;
}

void frame_name_line(int slot, char* text, size_t size) {
  const char* name = workspace.slots[slot].name;
  if (frame_count(slot) < 2) {
    std::snprintf(text, size, "%s", name);
  } else {
    std::snprintf(text, size, "%s %d/%d", name, current_frame(slot) + 1, frame_count(slot));
  }
}

void release_frames() {
  for (int i = 0; i < SLOT_COUNT; ++i) drop_other_frames(i);
}
