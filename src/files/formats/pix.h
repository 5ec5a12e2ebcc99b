// The program's own picture format, PIX: an 11-byte header, the pixel data
// (run-length packed, or stored as they are when packing would not make them
// shorter) and the 768-byte palette.  Also reads the headerless form.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture.h"

constexpr int PIX_HEADER_BYTES = 11;

// Reads a PIX or headerless PIX into pixels (capacity bytes) and palette, and
// fits a 320- or 640-wide picture to the display width by the re-layout (of
// any height: a kept session's slot of 320 x 960 comes back as the display
// switch would show it); a picture of another width is placed as
// files/picture/canvas.h says.
ReadResult read_pix(FileReader& in, const PictureBuffer& out, Palette& palette);
// Writes the image and the palette as PIX; true when every write succeeded.
bool write_pix(DosFile* file, const PictureImage& image, const Palette& palette);
