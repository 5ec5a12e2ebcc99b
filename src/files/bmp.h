// BMP pictures: uncompressed 8-bit Windows bitmaps with a 256-entry palette,
// rows stored bottom-up.  A picture is placed at the top-left of the display;
// one larger than the screen can be scrolled over before the load takes the
// part in view.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture.h"

// File header, info header and the 256 palette entries of 4 bytes.
constexpr int BMP_HEADER_BYTES = 1078;

// The stored picture and the part of it in view: view_x, view_y are the
// picture column and row (from the top) at the screen's top-left.
struct BmpView {
  int64_t width, height;  // as the header gives them
  int64_t stride;         // width rounded up to a multiple of 4
  int64_t data_offset;
  int64_t view_x, view_y;
};

// Reads the header and palette; false (nothing changed) when the file is too
// short to give the sizes.
bool read_bmp_header(FileReader& in, BmpView& view, Palette& palette);
// Fills the screen-sized part of out with the view: the stored rows in view,
// bottom-up in the file, each from view_x on, clipped to the screen.
void read_bmp_view(FileReader& in, const BmpView& view, const PictureBuffer& out);
// Applies a moving key (by scan code) to the view; false for any other key.
bool move_bmp_view(BmpView& view, int scan, int screen_width, int screen_height);

// Reads a BMP's palette and its top-left view into out.  Always true.
bool read_bmp(FileReader& in, const PictureBuffer& out, Palette& palette);
// After read_bmp: shows the palette, and lets the user scroll over a picture
// larger than the screen until Enter or Esc takes the part in view.
void show_bmp(FileReader& in, const PictureBuffer& out, Palette& palette);
// Draws a line of text at the top left of the scrolling view, readable in the
// palette shown.  The program sets it (text is drawn on a floor above this
// one); without it the view shows the picture alone.
extern void (*bmp_hint_writer)(const char* text, const Palette& palette);
// The scrolling view's keys, as its hint line names them.
constexpr char BMP_VIEW_HINT[] = "ARROWS/PGUP/PGDN/HOME/END, ENTER: DONE";

// Writes the image and the palette as BMP; true when every write succeeded.
bool write_bmp(DosFile* file, const PictureImage& image, const Palette& palette);
