// Where a reader puts a decoded picture.  A slot holds one picture of up to
// 640 x 480: a picture read goes at its top-left, clipped at the right and
// the bottom, and every other byte of the destination is 0.  In the
// 640-wide displays those are the display's rows (the rows past the
// display's height lie below it and show when the display grows); in
// 320 x 200 the 640 x 480 picture is folded as the display switch folds a
// slot: the left half of its top 200 rows in view, their right halves
// behind them, its rows from 240 on at the end, rows 200-239 lost.  A
// destination of the display's size (the work buffer) takes the part in
// view.  A picture larger than the display can be kept whole besides, for
// the scrolling viewer.  True-colour pixels are gathered and turned into
// indices at the end: black is entry 0 and up to 255 other colours take the
// entries from 1 on in the order of the rows, top row first; a picture with
// more colours gets a palette from the quantizer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "files/picture/picture_buffer.h"
#include "video/screen.h"

// The widest and tallest picture a reader decodes, as its row buffers are
// sized by the width: the sizes in PCX, TGA, ILBM and GIF files are 16-bit,
// PNG's are held to this, and a BMP is read only where it is in view.
constexpr int64_t PICTURE_MAX_SIDE = 65535;
// The most pixels a picture kept whole for the viewer may have (a larger one
// loads its top-left part only).
constexpr int64_t WHOLE_MOST_PIXELS = int64_t{1} << 24;

// A picture larger than the display, kept whole for the scrolling viewer:
// each row as the reader gave it, width indices or 3 x width colours (8-bit
// red, green, blue); a row never given is black.  Rows are taken as they
// come, so a file that ends early costs only what it held.
struct WholePicture {
  int64_t width = 0, height = 0;
  bool true_colour = false;
  bool held = false;       // a reader kept its picture here
  bool too_large = false;  // larger than the display, but past WHOLE_MOST_PIXELS
  std::vector<std::vector<uint8_t>> rows;
};

struct Canvas {
  uint8_t* pixels;
  int64_t stride;          // the destination's row length
  int64_t rows;            // rows the destination takes
  int64_t view_x, view_y;  // the picture's point at the destination's top-left
  int64_t width, height;   // the picture
  int64_t placed_width, placed_height;  // its part in the destination
  int display_width;
  bool fold;  // laid out in 640-wide rows, folded into the 320 x 200 layout at the end
  bool true_colour;
  bool keep_palette;  // true colour to the nearest entries of the palette given, not a new one
  uint8_t* rgb;  // placed_width x placed_height x 3 when true colour (a store kept for every load)
  // The part of the true-colour store that was given colours: rows
  // filled_top to filled_bottom - 1, columns 0 to filled_right - 1; the rest
  // is black.
  int64_t filled_top, filled_bottom, filled_right;
  WholePicture* whole;  // where the whole picture is kept too; nullptr: not kept
};

// Whether a width x height picture opens the scrolling viewer in a display
// of this size: when it is larger than the display, unless it is 640 wide
// and at most 480 high, which the slot holds whole.
bool needs_viewer(int64_t width, int64_t height, int display_width, int display_height);

// Sets up the canvas for a width x height picture, its part from
// (view_x, view_y) on, and clears the destination.  When out.whole is given
// and the picture needs the viewer, it is kept there whole too.  false when
// the true-colour store cannot be had.
bool make_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height, bool true_colour,
                 int64_t view_x = 0, int64_t view_y = 0);
// The same for the part of a picture in view (the scrolling view): only the
// display's rows of the display's width, from (view_x, view_y) on.
bool make_view_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height,
                      int64_t view_x, int64_t view_y, bool true_colour);

// A buffer of n bytes, cleared, kept from one load to the next so that row
// buffers cost no allocation per load; `which` (0-3) tells apart the ones a
// reader holds at the same time.  nullptr when it cannot be had.
uint8_t* row_buffer(int which, size_t n);

// Whether the reader should give picture row y: it lands in the
// destination, or the picture is kept whole.
bool row_wanted(const Canvas& c, int64_t y);
// The first picture column past those the reader should give.
int64_t columns_wanted(const Canvas& c);
// n indices of picture row y from column x on.
void put_indices(Canvas& c, int64_t y, int64_t x, const uint8_t* indices, int64_t n);
// n colours (8-bit red, green, blue) of picture row y from column x on.
void put_colours(Canvas& c, int64_t y, int64_t x, const uint8_t* rgb, int64_t n);
// Turns true colour into indices and the palette, and folds the picture
// when its layout asks for it.
void finish_canvas(Canvas& c, Palette& palette);

// Lays the part of a whole picture from (view_x, view_y) on into out: as a
// load does (view_only false: true colour gets a palette of its own), or as
// the scrolling view shows it (view_only true: the display's part, true
// colour to the nearest entries of the palette as it stands).  false when
// the true-colour store cannot be had.
bool place_whole(const WholePicture& whole, const PictureBuffer& out, int64_t view_x, int64_t view_y, Palette& palette,
                 bool view_only);

// Scrolling over a picture larger than the display: the picture column and
// row at the display's top-left.
struct PictureView {
  int64_t width, height;
  int64_t x = 0, y = 0;
};
// Applies a moving key (by scan code: Home, Up, PgUp, Left, Right, End, Down,
// PgDn) to the view; false for any other key.  Across, the view moves until
// the picture's last few columns are at the display's left edge; down, until
// the last screenful is in view, y going on beyond it.
bool move_view(PictureView& v, int scan, int display_width, int display_height);
// The picture row at the display's top: past the last screenful, the row
// that shows the bottom rows.
int64_t shown_row(const PictureView& v, int display_height);
