// TEXT/ZOOM-ALT- ("T"): a typed line of text_font that follows the pointer,
// stamped with the left button or committed with Enter; ALT zooms the font.
#pragma once
#include <cstdint>

constexpr int TEXT_LINE_BYTES = 256;  // at most 255 characters and the terminator

// TEXT/ZOOM-ALT-: runs until the right button is down at the end of a pass.
void text_tool();
// A cell size from the zoom's pointer and anchor: at least 2, kept to its low 8 bits.
uint8_t zoomed_cell_size(int pointer, int anchor);
// ESC empties the line, Backspace removes a character, codes from 32 on are appended.
void edit_text_line(char* text_line, int key);
