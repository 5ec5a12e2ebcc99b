// BMP pictures: 1-, 4-, 8-bit with a palette (uncompressed, RLE4, RLE8),
// 16-, 24- and 32-bit true colour (with or without bit-field masks), under
// the OS/2, Windows and V4/V5 headers, bottom-up or top-down; written as
// uncompressed 8-bit bottom-up files with a 256-entry palette.  A picture is
// placed at the top-left of the display; one larger than the screen can be
// scrolled over before the load takes the part in view (the picture viewer,
// show/picture_viewer.h, through the views read here).
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture.h"

// The header of a written file: file header, info header and the 256 palette
// entries of 4 bytes.
constexpr int BMP_HEADER_BYTES = 1078;

enum BmpCompression { BMP_RGB = 0, BMP_RLE8 = 1, BMP_RLE4 = 2, BMP_BITFIELDS = 3, BMP_ALPHABITFIELDS = 6 };

// What the headers say about the stored picture.
struct BmpInfo {
  int64_t width, height;  // height > 0 whichever way the rows are stored
  bool top_down;
  int bits;
  int compression;
  uint32_t masks[3];    // red, green, blue of 16- and 32-bit pixels
  int64_t data_offset;  // of the pixel data
  int64_t stride;       // bytes per stored row of an uncompressed picture
  int64_t palette_offset;
  int palette_bytes;    // 3 under the OS/2 1.x header, else 4
  int colours;          // palette entries stored
};

// The stored picture and the part of it in view: view_x, view_y are the
// picture column and row (from the top) at the screen's top-left.
struct BmpView {
  BmpInfo info;
  int64_t view_x, view_y;
};

// Reads and checks the headers; a refusal says why the picture cannot be read.
ReadResult read_bmp_info(FileReader& in, BmpInfo& info);
// The palette entries the file holds; the others keep their values.
void read_bmp_palette(FileReader& in, const BmpInfo& info, Palette& palette);
// Fills the screen-sized part of out with the view (the rest 0) and, for a
// true-colour picture, sets the palette of what is in view, or with `quick`
// maps it to the nearest entries of the palette as it stands.
ReadResult read_bmp_view(FileReader& in, const BmpView& view, const PictureBuffer& out, Palette& palette,
                         bool quick = false);
// Applies a moving key (by scan code) to the view; false for any other key.
bool move_bmp_view(BmpView& view, int scan, int screen_width, int screen_height);

// Reads a BMP's palette and its top-left view into out.
ReadResult read_bmp(FileReader& in, const PictureBuffer& out, Palette& palette);
// Writes the image and the palette as BMP; true when every write succeeded.
bool write_bmp(DosFile* file, const PictureImage& image, const Palette& palette);
