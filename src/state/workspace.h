// The data the whole program edits and shares: the five picture slots, the
// undo snapshot, the editing state and the sine table.
#pragma once
#include <cstdint>
#include "video/screen.h"

constexpr int SLOT_COUNT = 5;

struct PictureSlot {
  uint8_t* pixels;       // PICTURE_BYTES, rows of work_width bytes
  Palette palette;
  char name[13];         // 8.3 file name
  char directory[1024];  // without a trailing backslash
};

struct Workspace {
  PictureSlot slots[SLOT_COUNT];
  int current_slot;
  uint8_t* undo_buffer;
  Palette menu_palette;
  Palette scratch_palette;
  int32_t sine_table[451];  // 16.16 sines per degree, 0 ... 450
};

// The editing state, with the defaults of start-up.
struct EditState {
  uint8_t draw_colour = 31;
  uint8_t rainbow_first = 0, rainbow_last = 31;
  bool draw_filled = false, draw_rainbow = false;
  uint8_t black_index = 0, white_index = 255;
};

extern Workspace workspace;
extern EditState edit;

inline PictureSlot& current_picture() { return workspace.slots[workspace.current_slot]; }
// The current picture's pixel at (x, y), a point of the screen.
inline uint8_t picture_pixel(int x, int y) {
  return current_picture().pixels[static_cast<size_t>(y) * screen.work_width + x];
}

// Finds black_index and white_index in the palette (the darkest and the
// brightest entry).
void find_black_white(const Palette& palette);
// Fills sine_table.
void build_sine_table();

// The editing defaults of start-up.
void reset_edit_state();

// UNDO: the undo snapshot back into the current slot and the work buffer.
void undo();
