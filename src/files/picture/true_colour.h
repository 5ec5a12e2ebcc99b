// True colour to palette indices: the exact palette of up to 255 colours
// besides black, else a palette of 256 from the quantizer (libimagequant),
// undithered unless PIXORRA_DITHER is set to a level from 0 to 1; without the
// quantizer a fixed palette of 3 bits of red and green and 2 of blue, said
// in one line on standard error.
#pragma once
#include <cstdint>
#include "files/picture/canvas.h"

// How hard the quantizer works: libimagequant's speed, from 1 (best) to 10
// (fastest).  8 takes about a fifth of the time of the library's own 4 for
// a photo, with colours a person hardly tells apart.
struct QuantizerSettings {
  int speed = 8;
};
extern QuantizerSettings quantizer_settings;

// Writes the indices of the canvas's true-colour pixels into its rows (its
// part that was given no colours stays as it is, cleared to black) and sets
// every palette entry (the unused ones to black).
void index_true_colour(Canvas& c, Palette& palette);
// The same pixels to the nearest entries of the palette, which stays as it
// is (the BMP's scrolling view between two looks).
void index_to_palette(Canvas& c, const Palette& palette);
// The dithering level of the quantizer, 0 to 1, from PIXORRA_DITHER.
float dithering_level();
