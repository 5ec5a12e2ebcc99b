// Bit planes to one byte a pixel, eight pixels at a time through a table:
// the planar PCX and the ILBM readers share it.
#pragma once
#include <cstddef>
#include <cstdint>

// width pixels from `planes` rows of bits (most significant bit leftmost),
// plane p giving the value 1 << p; rows[p] holds at least (width + 7) / 8
// bytes.  At most 8 planes.
void planes_to_pixels(const uint8_t* const* rows, int planes, uint8_t* pixels, size_t width);
