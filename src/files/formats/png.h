// PNG pictures through libpng: every kind read (indexed, grey, grey with
// alpha, RGB, RGBA; 1-16 bits; interlaced or not), and 8-bit indexed files
// written.
#pragma once
#include "files/picture/picture.h"

// Indexed pictures keep their indices and take the PLTE; grey ones a grey
// ramp (samples scaled to 8 bits); RGB ones the palette of their colours.
// Alpha is not kept: pixels with alpha are shown over black.  Colour keys and
// transparent palette entries (tRNS) are ignored.
ReadResult read_png(FileReader& in, const PictureBuffer& out, Palette& palette);
// An 8-bit indexed PNG of the image with the palette's 256 entries scaled to
// 8 bits ((c << 2) | (c >> 4)); true when every write succeeded.
bool write_png(DosFile* file, const PictureImage& image, const Palette& palette);
