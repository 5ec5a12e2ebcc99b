// The display's geometry and drawing target, and the palette layout the DAC
// takes: the records every part of the program draws through.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PICTURE_BYTES = 640 * 480;  // every slot, undo and scratch buffer

// 256 entries of red, green, blue, each 0-63.
struct Palette {
  uint8_t rgb[768];
};

// The display's geometry and the drawing target (owned by the display).
struct Screen {
  uint8_t* work_buffer;   // the drawing target; usually work_area
  uint8_t* work_area;     // the work buffer itself, replaced at every mode change
  int work_width, work_height, work_dwords;
  int display_mode;       // 0x13, 0x100, 0x101 or 3
  int clip_left, clip_top, clip_right, clip_bottom;  // inclusive
};

extern Screen screen;

// A zeroed buffer of `bytes`, or nullptr; free it with free_zeroed_buffer.
// Large ones come straight from the kernel already zero, and a page is
// touched only when something is written to it.
uint8_t* new_zeroed_buffer(size_t bytes);
void free_zeroed_buffer(uint8_t* buffer);

// Copies work_width x work_height bytes from the work buffer to dst / from src.
void store_work(uint8_t* dst);
void load_work(const uint8_t* src);
// Sets every byte of the work buffer to the index.
void clear_work(uint8_t index);
