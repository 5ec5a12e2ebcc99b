// BMP pictures: uncompressed 8-bit Windows bitmaps with a 256-entry palette,
// rows stored bottom-up.  The reader places a picture at the top-left of the
// display and lets the user scroll over one larger than the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture.h"

// File header, info header and the 256 palette entries of 4 bytes.
constexpr int BMP_HEADER_BYTES = 1078;

// Reads a BMP into pixels (capacity bytes, at least work_width x work_height)
// and palette, sets the hardware palette, and shows a picture larger than the
// screen for scrolling until Enter or Esc takes the part in view.  Always true.
bool read_bmp(FileReader& in, uint8_t* pixels, size_t capacity, Palette& palette);
// Writes work_width x work_height pixels and the palette as BMP; true when
// every write succeeded.
bool write_bmp(DosFile* file, const uint8_t* pixels, const Palette& palette);
