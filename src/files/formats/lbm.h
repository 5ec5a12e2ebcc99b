// IFF pictures (".LBM", ".IFF"): FORM ILBM of 1-8 bit planes (with a mask
// plane or not, extra half-brite and hold-and-modify), FORM PBM of one byte a
// pixel, uncompressed or byte-run compressed.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture.h"

// Walks the chunks and decodes BMHD, CMAP, CAMG and BODY into out (the
// picture at the top-left of the display's rows) and palette (the CMAP's
// entries; the others keep their values).
ReadResult read_lbm(FileReader& in, const PictureBuffer& out, Palette& palette);
