// PCX pictures: 8-bit single-plane run-length images with a 256-colour
// palette block at the end, read and written at the display size.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture.h"

constexpr int PCX_HEADER_BYTES = 128;
constexpr uint8_t PCX_PALETTE_MARKER = 0x0C;

// Decodes a PCX into pixels (capacity bytes) and palette, and fits a 320- or
// 640-wide picture to the display width; false only when the staging area for
// that re-layout could not be allocated.
bool read_pcx(FileReader& in, const PictureBuffer& out, Palette& palette);
// Writes the image and the palette as PCX; true when every write succeeded.
bool write_pcx(DosFile* file, const PictureImage& image, const Palette& palette);
// Run-length codes one row of n bytes into out (room for 2 n bytes); the
// number of bytes written.
size_t pcx_encode_row(const uint8_t* row, size_t n, uint8_t* out);
