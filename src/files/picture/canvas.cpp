// Placing decoded rows: clipped to the destination's rows and columns, with
// the true-colour pixels kept aside until the palette is known.
#include "files/picture/canvas.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include "files/picture/relayout.h"
#include "files/picture/true_colour.h"
#include "machine/pc/records.h"

namespace {
// The rows of PICTURE_BYTES in a display of this width, at most.
constexpr int64_t MOST_ROWS = 480;

// The true-colour store and the row buffers, kept from one load to the next
// (what lands of a picture is never larger than the largest display).
PIXORRA_KEPT(std::vector<uint8_t>, colour_store);  // work space kept from one load to the next
using RowStores = std::vector<uint8_t>[4];
PIXORRA_KEPT(RowStores, row_stores);

void clear(const PictureBuffer& out, int64_t bytes) {
  std::memset(out.pixels, 0, static_cast<size_t>(std::min<int64_t>(bytes, static_cast<int64_t>(out.capacity))));
}

bool finish_setup(Canvas& c, bool true_colour) {
  c.placed_width = std::clamp<int64_t>(c.width - c.view_x, 0, c.stride);
  c.placed_height = std::clamp<int64_t>(c.height - c.view_y, 0, c.rows);
  c.true_colour = true_colour;
  c.filled_top = c.placed_height;
  c.filled_bottom = c.filled_right = 0;
  if (!true_colour) return true;
  const size_t bytes = static_cast<size_t>(c.placed_width * c.placed_height * 3);
  try {
    if (colour_store.size() < bytes) colour_store.resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memset(colour_store.data(), 0, bytes);
  c.rgb = colour_store.data();
  return true;
}
}  // namespace

uint8_t* row_buffer(int which, size_t n) {
  std::vector<uint8_t>& store = row_stores[which & 3];
  try {
    if (store.size() < n + 1) store.resize(n + 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::memset(store.data(), 0, n);
  return store.data();
}

bool make_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height, bool true_colour,
                 Fit fit) {
  c = Canvas{};
  c.pixels = out.pixels;
  c.display_width = out.width;
  c.width = width;
  c.height = height;
  const bool room = out.capacity >= RELAYOUT_BYTES;
  if (fit == Fit::relaid_320 && room && out.width == 640 && width == 320 && height == 200) {
    c.stride = 320;
    c.rows = 200;
    c.relayout = true;
  } else if (fit == Fit::relaid_320 && room && out.width == 320 && width == 640) {
    c.stride = 640;
    c.rows = 200;
    c.relayout = true;
  } else {
    c.stride = out.width;
    c.rows = std::min<int64_t>(static_cast<int64_t>(out.capacity) / out.width, MOST_ROWS);
  }
  clear(out, c.relayout ? c.stride * c.rows : int64_t{out.width} * out.height);
  return finish_setup(c, true_colour);
}

bool make_view_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height,
                      int64_t view_x, int64_t view_y, bool true_colour) {
  c = Canvas{};
  c.pixels = out.pixels;
  c.display_width = out.width;
  c.width = width;
  c.height = height;
  c.view_x = view_x;
  c.view_y = view_y;
  c.stride = out.width;
  c.rows = std::min<int64_t>(out.height, static_cast<int64_t>(out.capacity) / out.width);
  clear(out, int64_t{out.width} * out.height);
  return finish_setup(c, true_colour);
}

namespace {
// The part of n pixels of row y from column x that lands: its destination
// column, the count and how many source pixels to skip.  false for none.
bool clip(const Canvas& c, int64_t y, int64_t x, int64_t& n, int64_t& column, int64_t& skip) {
  if (!row_wanted(c, y)) return false;
  column = x - c.view_x;
  skip = 0;
  if (column < 0) {
    skip = -column;
    column = 0;
  }
  n = std::min(n - skip, c.placed_width - column);
  return n > 0;
}
}  // namespace

void put_indices(Canvas& c, int64_t y, int64_t x, const uint8_t* indices, int64_t n) {
  int64_t column, skip;
  if (!clip(c, y, x, n, column, skip)) return;
  std::memcpy(c.pixels + (y - c.view_y) * c.stride + column, indices + skip, static_cast<size_t>(n));
}

void put_colours(Canvas& c, int64_t y, int64_t x, const uint8_t* rgb, int64_t n) {
  int64_t column, skip;
  if (!c.true_colour || !clip(c, y, x, n, column, skip)) return;
  const int64_t row = y - c.view_y;
  std::memcpy(c.rgb + 3 * (row * c.placed_width + column), rgb + 3 * skip, static_cast<size_t>(3 * n));
  c.filled_top = std::min(c.filled_top, row);
  c.filled_bottom = std::max(c.filled_bottom, row + 1);
  c.filled_right = std::max(c.filled_right, column + n);
}

void finish_canvas(Canvas& c, Palette& palette) {
  if (c.true_colour && c.keep_palette) {
    index_to_palette(c, palette);
  } else if (c.true_colour) {
    index_true_colour(c, palette);
  }
  if (c.relayout) relayout_picture(c.pixels, c.display_width);
}
