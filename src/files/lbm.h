// IFF pictures (".LBM"): bit-plane ILBM bodies and one-byte-per-pixel byte runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture.h"

// The most file data the reader takes into memory; a longer file is given up
// like one whose data cannot be allocated.
constexpr long LBM_MAX_BYTES = 8L * 1024 * 1024;

// Reads the whole file and decodes its BMHD, CMAP and BODY into pixels
// (capacity bytes, rows of work_width) and palette; gives up, changing
// nothing, on a file it cannot hold or that is no IFF picture.
bool read_lbm(FileReader& in, const PictureBuffer& out, Palette& palette);
