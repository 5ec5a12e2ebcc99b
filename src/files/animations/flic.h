// FLI and FLC animations decoded frame by frame straight from the file into
// a buffer; the colours a frame sets are handed back with it.  Playing them
// on the screen is show/animation_player.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/lookup/file_reader.h"

constexpr uint16_t FLI_TYPE = 0xAF11;
constexpr uint16_t FLC_TYPE = 0xAF12;
constexpr uint16_t FRAME_TYPE = 0xF1FA;
constexpr int FLIC_HEADER_BYTES = 128;
constexpr int FRAME_HEADER_BYTES = 16;
constexpr int CHUNK_HEADER_BYTES = 6;

// The colours the last frame's colour chunks set (6-bit values, as the DAC
// takes them); the player puts them into the DAC.
struct FrameColours {
  uint8_t rgb[768];
  bool changed[256];
  bool any;
};

// The open animation.
struct Animation {
  uint16_t frames;
  uint16_t width, height;
  uint16_t speed;          // delay per frame in 1/70 s
  uint16_t current_frame;  // frames played since the last restart
  long first_frame;        // within the member
  FileReader stream;       // over the looked-up stream; open while playing
  FrameColours colours;    // of the frame played last
};

// The animation's header read and the stream at its first frame; nullptr when
// the file is not there, is not an FLI/FLC, or has no frames.
Animation* open_animation(const char* name);
// The same over a reader (of a stream or of memory), which the animation
// takes over: close_animation closes its stream.
Animation* open_animation_from(FileReader in);
// Reads the next frame and draws it at the start of destination, rows
// row_length bytes apart, into at most `rows` rows, and the colours it sets
// into animation.colours; false on error.
bool play_frame(Animation& animation, uint8_t* destination, int row_length, int rows);
void close_animation(Animation* animation);
// Whether a name ends in exactly ".FLI" or ".FLC".
bool animation_name(const char* name);

// Where a frame's chunks draw: the top-left `columns` x `rows` of rows that
// are row_length bytes apart.
struct FrameTarget {
  uint8_t* pixels;
  int row_length;
  int columns, rows;  // the frame's size cut to the destination
  int width;          // the frame's width from the header
  FrameColours* colours;  // where the colour chunks go
};
// Decodes `count` chunks from a frame's data (size bytes); stops at the first
// chunk whose size does not fit.  Colour chunks are passed over when the
// target has no FrameColours.
void decode_chunks(uint8_t* data, size_t size, unsigned count, const FrameTarget& target);
