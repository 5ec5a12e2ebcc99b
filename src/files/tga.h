// Targa pictures, 24-bit uncompressed, read into a palette built while reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture.h"

// Reads the width x height colours after the 18-byte header into pixels
// (capacity bytes, width bytes per row) and a palette of the colours met
// first, and fits a 320- or 640-wide picture to the display width.
bool read_tga(FileReader& in, const PictureBuffer& out, Palette& palette);
