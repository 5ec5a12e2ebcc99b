// PCX pictures: 256-colour, 24-bit (three planes), 16-colour planar EGA,
// packed 2- and 4-bit and 1-bit images, run-length or not; written as 8-bit
// single-plane run-length images with a 256-colour palette block at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture.h"

constexpr int PCX_HEADER_BYTES = 128;
constexpr uint8_t PCX_PALETTE_MARKER = 0x0C;

// Decodes a PCX into out and palette, placed as files/picture/canvas.h says,
// like every format.  A 256-colour file without its palette block leaves the
// palette as it was.
ReadResult read_pcx(FileReader& in, const PictureBuffer& out, Palette& palette);
// Writes the image and the palette as PCX; true when every write succeeded.
bool write_pcx(DosFile* file, const PictureImage& image, const Palette& palette);
// Run-length codes one row of n bytes into out (room for 2 n bytes); the
// number of bytes written.
size_t pcx_encode_row(const uint8_t* row, size_t n, uint8_t* out);
