// Lines of ui_font text that read on any picture: the glyphs' ink in one
// light colour, their shadow and a box behind every character in one dark
// colour.  The tools' coordinate label and the hint lines of the modes that
// have keys nobody would guess are drawn so.
#pragma once
#include <cstdint>
#include "ui/font.h"
#include "video/screen.h"

// Where a hint line starts: on the label's line, right of the longest label
// with its colour swatch ("640-480" and the swatch end before x 72).
constexpr int HINT_X = 80;

// The width of text in ui_font's cells.
int text_width(const char* text);
void draw_label(int x, int y, const char* text, uint8_t light, uint8_t dark);
// The colours draw_label draws in, for text drawn some other way (the answer
// to a prompt); they stand until the next call.
const TextColours* label_colours(uint8_t light, uint8_t dark);
// draw_label in the colours of a palette: its lightest entry on its darkest.
void draw_label_in(int x, int y, const char* text, const Palette& palette);
// draw_label over the current picture while a tool runs: white_index on the
// darkest entry of the picture's palette.
void draw_picture_label(int x, int y, const char* text);
// The mouse cursor in the same two colours, for the screens that show the
// picture's palette with a cursor (the lens view, the palette editor).
void draw_picture_cursor();
