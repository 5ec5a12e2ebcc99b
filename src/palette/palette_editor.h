// PALETTE MENU: the 256 entries of the current picture's palette as a grid of
// cells, where the user picks the drawing colour, steps its components, marks
// the rainbow ends, ramps between them, compacts the palette and copies runs
// of entries by dragging them.  Every change goes straight into the slot.
#pragma once
#include <cstdint>

struct PaletteEditor {
  uint8_t pick_end;  // the far end of a dragged selection
};

extern PaletteEditor palette_editor;

constexpr int PALETTE_CELL_WIDTH = 10;
constexpr int PALETTE_CELL_HEIGHT = 25;
constexpr int PALETTE_COLUMNS = 32;

// PALETTE MENU (Space): browses until Esc, Space or the right button.
void palette_menu();
// Acts on one key of the editor; true when it leaves the editor.
bool palette_key(int key);
// The entry under a point of the grid, wrapping past the last row.
uint8_t palette_entry_at(int x, int y);
// One complete editor frame in the work buffer, not presented.
void draw_palette_screen();
// The line where the editor asks for a number: below the key lines where
// the screen has room, else over the status line.
int palette_prompt_y();
// The first of the two lines of a message (a palette file's): below the
// prompt's line where the screen has room, else over the grid's last row.
int palette_message_y();
// An outline in black_index with the same rectangle inset by one in white_index.
void draw_palette_frame(int x0, int y0, int x1, int y1);
// Selects, carries and drops a run of entries, starting at the clicked draw_colour.
void drag_palette_cells();
// Tab: drops unused and duplicate entries and renumbers the picture to match.
void compact_palette();
// Return: a linear ramp from entry min(a, b) to entry max(a, b).
void palette_gradient(int a, int b);
// The cycling ranges in the editor: the rainbow ends as the slot's current
// range (after an Alt-click), "C" (a new range at a rate asked for), and
// their strip along the bottom of the cells.
void set_current_cycle_range();
void add_cycle_range();
void draw_cycle_strip();
