// LOAD FONT: the text tool's font cut from a picture the user picks, with
// the first character's row and the cell size chosen over a grid.
#pragma once
#include <cstdint>

// The command (key F).
void load_font();

// Draws the cw x ch cell grid over the work buffer in white_index.
void draw_font_grid(int cw, int ch);
// The choice screen over the picture in scratch until a button is pressed:
// y0 the first character row, cw x ch the cell size (in: the starting size);
// the buttons that ended it.
uint8_t choose_font_cells(const uint8_t* scratch, int& y0, int& cw, int& ch);
