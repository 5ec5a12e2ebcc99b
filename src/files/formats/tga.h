// Targa pictures: colour-mapped (types 1 and 9), true colour (2 and 10) and
// grey (3 and 11), uncompressed or run-length, in any of the four orders.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture.h"

// Reads a Targa into out and palette: colour-mapped pictures keep their
// indices and take the map, grey ones a grey ramp, true-colour ones the
// palette of their colours (black at 0, the others in the order of the
// rows); placed as files/picture/canvas.h says, like every format.
ReadResult read_tga(FileReader& in, const PictureBuffer& out, Palette& palette);
