// The data the whole program edits and shares: the five picture slots, the
// work buffer and drawing target, the clip rectangle, the undo snapshot, the
// editing state and the sine table.
#pragma once
#include <cstdint>

constexpr int SLOT_COUNT = 5;
constexpr int PICTURE_BYTES = 640 * 480;  // every slot, undo and scratch buffer

// 256 entries of red, green, blue, each 0-63.
struct Palette {
  uint8_t rgb[768];
};

struct PictureSlot {
  uint8_t* pixels;       // PICTURE_BYTES, rows of work_width bytes
  Palette palette;
  char name[13];         // 8.3 file name
  char directory[1024];  // without a trailing backslash
};

// The display's geometry and the drawing target (owned by the display).
struct Screen {
  uint8_t* work_buffer;   // the drawing target; usually work_area
  uint8_t* work_area;     // the work buffer itself, replaced at every mode change
  int work_width, work_height, work_dwords;
  int display_mode;       // 0x13, 0x100, 0x101 or 3
  int clip_left, clip_top, clip_right, clip_bottom;  // inclusive
};

struct Workspace {
  PictureSlot slots[SLOT_COUNT];
  int current_slot;
  uint8_t* undo_buffer;
  Palette menu_palette;
  Palette scratch_palette;
  int32_t sine_table[451];  // 16.16 sines per degree, 0 ... 450
};

struct EditState {
  uint8_t draw_colour;
  uint8_t rainbow_first, rainbow_last;
  bool draw_filled, draw_rainbow;
  uint8_t black_index, white_index;
};

extern Screen screen;
extern Workspace workspace;
extern EditState edit;

inline PictureSlot& current_picture() { return workspace.slots[workspace.current_slot]; }

// Copies work_width x work_height bytes from the work buffer to dst / from src.
void store_work(uint8_t* dst);
void load_work(const uint8_t* src);
// Sets every byte of the work buffer to the index.
void clear_work(uint8_t index);
// Finds black_index and white_index in the palette, then shows it.
void find_black_white(const Palette& palette);
// Fills sine_table.
void build_sine_table();

// The editing defaults of start-up.
void reset_edit_state();
