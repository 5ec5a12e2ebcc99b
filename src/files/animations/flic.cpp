// FLI/FLC animations: the header, frames streamed one at a time from the
// looked-up file, and the restart after the last frame.
#include "files/animations/flic.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include "files/lookup/lookup.h"

namespace {
uint16_t u16_at(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

uint32_t u32_at(const uint8_t* b) {
  return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint32_t>(b[3]) << 24;
}

// FLC speeds are milliseconds, turned into 1/70 s and never below 1.
uint16_t flc_speed(uint32_t milliseconds) {
  uint64_t speed = uint64_t{milliseconds} * 7 / 100;
  return static_cast<uint16_t>(std::clamp<uint64_t>(speed, 1, 0xFFFF));
}

}  // namespace

Animation* open_animation(const char* name) {
  DataFile found = open_data_file(name);
  if (found.file == nullptr) return nullptr;
  return open_animation_from(make_reader(found));
}

Animation* open_animation_from(FileReader in) {
  DosFile* file = in.file;
  uint8_t header[FLIC_HEADER_BYTES];
  size_t got = read_bytes(in, header, sizeof header);
  uint16_t type = u16_at(header + 4);
  uint16_t frames = u16_at(header + 6);
  // A header cut short or without frames leaves nothing to play.
  if (got < sizeof header || (type != FLI_TYPE && type != FLC_TYPE) || frames == 0) {
    if (file != nullptr) dos_close(file);
    return nullptr;
  }
  Animation* a = new (std::nothrow) Animation{};
  if (a == nullptr) {
    if (file != nullptr) dos_close(file);
    return nullptr;
  }
  a->frames = frames;
  a->width = u16_at(header + 8);
  a->height = u16_at(header + 10);
  if (type == FLC_TYPE) {
    a->speed = flc_speed(u32_at(header + 16));
    a->first_frame = static_cast<long>(u32_at(header + 80));
    seek_reader(in, a->first_frame);
  } else {
    a->speed = u16_at(header + 16);
    a->first_frame = FLIC_HEADER_BYTES;
  }
  a->current_frame = 0;
  a->stream = in;
  return a;
}

bool play_frame(Animation& a, uint8_t* destination, int row_length, int rows) {
  a.colours.any = false;
  std::fill(std::begin(a.colours.changed), std::end(a.colours.changed), false);
  FileReader& in = a.stream;
  uint8_t header[FRAME_HEADER_BYTES];
  if (read_bytes(in, header, sizeof header) < sizeof header) return false;
  uint32_t size = u32_at(header);
  uint16_t type = u16_at(header + 4);
  unsigned chunks = u16_at(header + 6);
  std::unique_ptr<uint8_t[]> data;
  size_t data_size = 0;
  if (chunks > 0) {
    // A size below the frame header cannot say where the next frame is; one
    // past the member's end gets only the bytes the member still holds.
    if (size < FRAME_HEADER_BYTES) return false;
    long left = std::max<long>(in.length - reader_position(in), 0);
    data_size = std::min<size_t>(size - FRAME_HEADER_BYTES, static_cast<size_t>(left));
    data.reset(new (std::nothrow) uint8_t[std::max<size_t>(data_size, 1)]);
    if (data == nullptr) return false;
    data_size = read_bytes(in, data.get(), data_size);
  }
  if (++a.current_frame == a.frames) {
    a.current_frame = 0;
    seek_reader(in, a.first_frame);
    if (reader_position(in) != a.first_frame) return false;
  }
  if (type == FRAME_TYPE && chunks > 0) {
    FrameTarget target{destination, row_length, std::min<int>(a.width, row_length),
                       std::min<int>(a.height, rows), a.width, &a.colours};
    decode_chunks(data.get(), data_size, chunks, target);
  }
  return true;
}

void close_animation(Animation* animation) {
  if (animation == nullptr) return;
  if (animation->stream.file != nullptr) dos_close(animation->stream.file);
  delete animation;
}

bool animation_name(const char* name) {
  size_t n = std::strlen(name);
  if (n < 4) return false;
  return std::strcmp(name + n - 4, ".FLI") == 0 || std::strcmp(name + n - 4, ".FLC") == 0;
}
