// Shared by the picture-reader fuzz targets: any bytes, read from memory by
// the reader of the dispatch row chosen for the target's extension, in each
// of the three display geometries, into a slot-sized buffer and, where it is
// smaller, into one of exactly the display's size, through the scrolling
// view where the picture is larger than the screen.  No file is written.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "files/picture/picture.h"
#include "files/picture/true_colour.h"
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "machine/pc/pc.h"
#include "show/picture_viewer.h"
#include "state/workspace.h"

// The scrolling view for every load: a picture larger than the screen opens
// it, and the keys waiting for it move the view about (End and PgDn, a
// screen across and down) and end it (Esc); whatever it leaves is taken out
// after the load.
inline void push_view_keys() {
  install_picture_viewer();
  for (uint16_t key : {uint16_t{0x4F00}, uint16_t{0x5100}, uint16_t{0x011B}}) machine_push_key(key);
}

inline void drain_keys() {
  while (key_waiting()) read_key();
}

struct PictureFuzz {
  const PictureReaderRow* row;
  void (*before_load)();  // e.g. keys for a reader that waits for them
  void (*after_load)();
  std::vector<uint8_t> slot, work;
};

inline PictureFuzz make_picture_fuzz(const char* extension, void (*before)() = push_view_keys,
                                     void (*after)() = drain_keys) {
  machine_start_null();
  picture_messages.quiet = true;
  // The quantizer library's own work is not what is fuzzed: its fastest
  // setting leaves the time to the readers.
  quantizer_settings.speed = 10;
  PictureFuzz made{find_reader_row(extension), before, after, std::vector<uint8_t>(PICTURE_BYTES),
                   std::vector<uint8_t>(PICTURE_BYTES)};
  if (made.row == nullptr) std::abort();
  return made;
}

inline void load_fuzzed(PictureFuzz& target, const uint8_t* data, size_t size, uint8_t* pixels, size_t capacity) {
  if (target.before_load != nullptr) target.before_load();
  FileReader in = make_memory_reader(data, size);
  Palette palette{};
  read_picture(in, *target.row, pixels, capacity, palette);
  if (target.after_load != nullptr) target.after_load();
}

// Without PIXORRA_FUZZ_ONE_LOAD every input is loaded in each of the five
// (geometry, buffer) pairs; with it, once, in the pair its size picks, so a
// long campaign gets through five times as many inputs.
inline int fuzz_picture(PictureFuzz& target, const uint8_t* data, size_t size) {
  const int geometries[3][2] = {{320, 200}, {640, 400}, {640, 480}};
#ifdef PIXORRA_FUZZ_ONE_LOAD
  const size_t pick = size % 5;  // 0-1: 320 x 200, 2-3: 640 x 400, 4: 640 x 480
#endif
  for (int i = 0; i < 3; ++i) {
    const auto& g = geometries[i];
    screen.work_width = g[0];
    screen.work_height = g[1];
    screen.work_dwords = g[0] * g[1] / 4;
    screen.clip_left = screen.clip_top = 0;
    screen.clip_right = g[0] - 1;
    screen.clip_bottom = g[1] - 1;
    const size_t visible = static_cast<size_t>(g[0]) * g[1];
    // The work buffer of exactly the display's size sits at the end of its
    // store, so that a write past it leaves the allocation.
    uint8_t* work = target.work.data() + (target.work.size() - visible);
    screen.work_area = screen.work_buffer = work;
#ifdef PIXORRA_FUZZ_ONE_LOAD
    if (pick / 2 == static_cast<size_t>(i)) {
      if (pick % 2 == 0) load_fuzzed(target, data, size, target.slot.data(), PICTURE_BYTES);
      else load_fuzzed(target, data, size, work, visible);
    }
#else
    load_fuzzed(target, data, size, target.slot.data(), PICTURE_BYTES);
    if (visible < PICTURE_BYTES) load_fuzzed(target, data, size, work, visible);
#endif
    screen.work_area = screen.work_buffer = nullptr;
  }
  return 0;
}
