// FLI and FLC animations, played straight from the file into a buffer, the
// colour chunks going to the DAC.  Loading one means playing it once and
// keeping the last frame and the palette it left.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/file_reader.h"
#include "state/workspace.h"

constexpr uint16_t FLI_TYPE = 0xAF11;
constexpr uint16_t FLC_TYPE = 0xAF12;
constexpr uint16_t FRAME_TYPE = 0xF1FA;
constexpr int FLIC_HEADER_BYTES = 128;
constexpr int FRAME_HEADER_BYTES = 16;
constexpr int CHUNK_HEADER_BYTES = 6;

// The open animation.
struct Animation {
  uint16_t frames;
  uint16_t width, height;
  uint16_t speed;          // delay per frame in 1/70 s
  uint16_t current_frame;  // frames played since the last restart
  long first_frame;        // within the member
  FileReader stream;       // over the looked-up stream; open while playing
};

// The animation's header read and the stream at its first frame; nullptr when
// the file is not there, is not an FLI/FLC, or has no frames.
Animation* open_animation(const char* name);
// The same over a reader (of a stream or of memory), which the animation
// takes over: close_animation closes its stream.
Animation* open_animation_from(FileReader in);
// Reads the next frame and draws it at the start of destination, rows
// row_length bytes apart, into at most `rows` rows; false on error.
bool play_frame(Animation& animation, uint8_t* destination, int row_length, int rows);
void close_animation(Animation* animation);
// Plays into the work buffer until a stop key, the time limit (ticks; 0 or
// less: none) or, without repeat, the last frame; true when the file was an
// animation and at least one frame was read.
bool play_animation(const char* name, bool repeat, long time_limit);
// The same for an opened animation (nullptr: false), which it closes.
bool play_opened_animation(Animation* animation, bool repeat, long time_limit);
// Plays once, then keeps the work buffer and the DAC palette in the slot;
// false (slot untouched) when it could not be played.
bool load_animation(const char* name, PictureSlot& slot);
// Whether a name ends in exactly ".FLI" or ".FLC".
bool animation_name(const char* name);

// Where a frame's chunks draw: the top-left `columns` x `rows` of rows that
// are row_length bytes apart.
struct FrameTarget {
  uint8_t* pixels;
  int row_length;
  int columns, rows;  // the frame's size cut to the destination
  int width;          // the frame's width from the header
};
// Decodes `count` chunks from a frame's data (size bytes); stops at the first
// chunk whose size does not fit.
void decode_chunks(uint8_t* data, size_t size, unsigned count, const FrameTarget& target);
