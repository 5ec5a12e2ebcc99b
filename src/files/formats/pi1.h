// Degas low-resolution pictures (".PI1"): 320 x 200 in 16 colours of four
// interleaved bit planes.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture.h"

// Reads the 16 colours into palette entries 0-15 and the 64 000 pixels into
// pixels (capacity bytes) as rows of 320, re-laid into the left half of the
// top rows in the 640-wide displays.
ReadResult read_pi1(FileReader& in, const PictureBuffer& out, Palette& palette);
