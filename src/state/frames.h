// The frames of each picture slot: a strip of 1 to MAX_FRAMES pictures of
// the slot's size that share its palette, one of them current.  The current
// frame is the slot's `pixels`, so everything that works on the picture
// (tools, blocks, LOAD and SAVE of single pictures, the history, the lens)
// works on it unchanged; the other frames wait here in buffers of their own.
// A slot with an empty strip holds one frame, its pixels: a slot of one
// frame is exactly a picture slot as it always was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "state/workspace.h"

constexpr int MAX_FRAMES = 1000;
constexpr int DEFAULT_FRAME_DELAY_MS = 100;
// A minute at most: an FLC's speed of 61 946 ms reads to some players as the
// mark of another kind of file.
constexpr int MAX_FRAME_DELAY_MS = 60000;

struct FreeZeroedBuffer {
  void operator()(uint8_t* buffer) const { free_zeroed_buffer(buffer); }
};
// A frame's PICTURE_BYTES, from new_zeroed_buffer: its pages are touched only
// when something is written to them.
using FrameBuffer = std::unique_ptr<uint8_t[], FreeZeroedBuffer>;
FrameBuffer new_frame_buffer();

struct FrameStrip {
  // Empty: one frame, the slot's pixels.  Otherwise one entry a frame, the
  // current one's empty: the slot holds that buffer as its pixels.
  std::vector<FrameBuffer> frames;
  int current = 0;
  int delay_ms = DEFAULT_FRAME_DELAY_MS;  // between two frames when they play
};

struct FrameState {
  FrameStrip strips[SLOT_COUNT];
  bool onion_skin = false;  // the frame before shown faintly under the current one
};

extern FrameState frame_state;

inline FrameStrip& strip_of(int slot) { return frame_state.strips[slot]; }
int frame_count(int slot);
int current_frame(int slot);
// Frame `index`'s pixels: the slot's pixels for the current frame.
uint8_t* frame_pixels(int slot, int index);
// The frame before the current one (the last before the first), or nullptr
// for a slot of one frame.
const uint8_t* frame_before(int slot);
// Makes frame `index` current: the slot's pixels become that frame's buffer.
void select_frame(int slot, int index);
// Puts a buffer (PICTURE_BYTES, which the strip takes over) in as frame
// `index` (0 ... count); the current frame stays current.
void insert_frame(int slot, int index, FrameBuffer buffer);
// Takes frame `index` out, which must not be the current one, and hands
// its buffer back.
FrameBuffer take_frame(int slot, int index);
// Every frame but the current one freed, the slot left with one frame.
void drop_other_frames(int slot);
// What the panel's name line shows for a slot: its name, and after it
// "3/12" (the current frame and the count) when it holds more than one.
void frame_name_line(int slot, char* text, size_t size);
// All frames the strips hold, current ones aside (the slots free those).
void release_frames();
