// Where a reader puts a decoded picture: rows of the display, the picture at
// the top-left, clipped at the right and the bottom, so that a picture of any
// width keeps its shape.  The destination's display area is cleared first.
// A 320 x 200 picture in a 640-wide display (and a 640-wide one in 320 x 200)
// can instead be laid out for the other row length and re-laid, as the PIX,
// PCX and TGA formats do.  True-colour pixels are gathered and turned into
// indices at the end: black is entry 0 and up to 255 other colours take the
// entries from 1 on in the order of the rows, top row first; a picture with
// more colours gets a palette from the quantizer.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/picture/picture_buffer.h"
#include "video/screen.h"

// The widest and tallest picture a reader decodes, as its row buffers are
// sized by the width: the sizes in PCX, TGA, ILBM and GIF files are 16-bit,
// PNG's are held to this, and a BMP is read only where it is in view.
constexpr int64_t PICTURE_MAX_SIDE = 65535;

enum class Fit {
  top_left,    // every picture at the top-left of the display's rows
  relaid_320,  // a 320 x 200 picture in 640-wide rows and 640-wide ones in 320 x 200 re-laid
};

struct Canvas {
  uint8_t* pixels;
  int64_t stride;          // the destination's row length
  int64_t rows;            // rows the destination takes
  int64_t view_x, view_y;  // the picture's point at the destination's top-left
  int64_t width, height;   // the picture
  int64_t placed_width, placed_height;  // its part in the destination
  int display_width;
  bool relayout;
  bool true_colour;
  bool keep_palette;  // true colour to the nearest entries of the palette given, not a new one
  uint8_t* rgb;  // placed_width x placed_height x 3 when true colour (a store kept for every load)
  // The part of the true-colour store that was given colours: rows
  // filled_top to filled_bottom - 1, columns 0 to filled_right - 1; the rest
  // is black.
  int64_t filled_top, filled_bottom, filled_right;
};

// Sets up the canvas for a width x height picture and clears the display
// area of out.  false when the true-colour store cannot be had.
bool make_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height, bool true_colour,
                 Fit fit = Fit::top_left);
// The same for the part of a picture in view (the BMP's scrolling view): only
// the display's rows, from (view_x, view_y) on.
bool make_view_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height,
                      int64_t view_x, int64_t view_y, bool true_colour);

// A buffer of n bytes, cleared, kept from one load to the next so that row
// buffers cost no allocation per load; `which` (0-3) tells apart the ones a
// reader holds at the same time.  nullptr when it cannot be had.
uint8_t* row_buffer(int which, size_t n);

// Whether picture row y lands in the destination.
inline bool row_wanted(const Canvas& c, int64_t y) {
  return y >= c.view_y && y - c.view_y < c.placed_height;
}
// The first picture column past those that land in the destination.
inline int64_t columns_wanted(const Canvas& c) { return c.view_x + c.placed_width; }
// n indices of picture row y from column x on.
void put_indices(Canvas& c, int64_t y, int64_t x, const uint8_t* indices, int64_t n);
// n colours (8-bit red, green, blue) of picture row y from column x on.
void put_colours(Canvas& c, int64_t y, int64_t x, const uint8_t* rgb, int64_t n);
// Turns true colour into indices and the palette, and re-lays the picture
// when its fit asks for it.
void finish_canvas(Canvas& c, Palette& palette);
