// Placing decoded rows: clipped to the destination's rows and columns, with
// the true-colour pixels kept aside until the palette is known, and the
// whole picture kept for the viewer when it is larger than the display.
#include "files/picture/canvas.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include "files/picture/relayout.h"
#include "files/picture/true_colour.h"
#include "machine/pc/records.h"

namespace {
// The rows of a slot's picture, and their length.
constexpr int64_t SLOT_ROWS = 480;
constexpr int64_t SLOT_WIDTH = 640;
// The moving keys of the scrolling view move it this far.
constexpr int64_t SCROLL_STEP = 8;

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

// Starts keeping the picture whole when it needs the viewer and is not too
// large for it.
void hold_whole(Canvas& c, WholePicture* whole, const PictureBuffer& out) {
  if (whole == nullptr || !needs_viewer(c.width, c.height, out.width, out.height)) return;
  *whole = WholePicture{};
  whole->width = c.width;
  whole->height = c.height;
  whole->true_colour = c.true_colour;
  if (c.width * c.height > WHOLE_MOST_PIXELS) {
    whole->too_large = true;
    return;
  }
  try {
    whole->rows.resize(static_cast<size_t>(c.height));
  } catch (const std::bad_alloc&) {
    return;
  }
  whole->held = true;
  c.whole = whole;
}

// Whether picture row y lands in the destination.
bool lands(const Canvas& c, int64_t y) { return y >= c.view_y && y - c.view_y < c.placed_height; }

// The part of n pixels of row y from column x that lands: its destination
// column, the count and how many source pixels to skip.  false for none.
bool clip(const Canvas& c, int64_t y, int64_t x, int64_t& n, int64_t& column, int64_t& skip) {
  if (!lands(c, y)) return false;
  column = x - c.view_x;
  skip = 0;
  if (column < 0) {
    skip = -column;
    column = 0;
  }
  n = std::min(n - skip, c.placed_width - column);
  return n > 0;
}

// n pixels of `bytes` bytes each, of row y from column x, into the whole
// picture; a row is made (black) the first time it is given.  A row that
// cannot be had stays black.
void keep_whole(Canvas& c, int64_t y, int64_t x, const uint8_t* data, int64_t n, int bytes) {
  if (y < 0 || y >= c.height || x >= c.width) return;
  if (x < 0) {
    data += -x * bytes;
    n += x;
    x = 0;
  }
  n = std::min(n, c.width - x);
  if (n <= 0) return;
  std::vector<uint8_t>& row = c.whole->rows[static_cast<size_t>(y)];
  try {
    if (row.empty()) row.resize(static_cast<size_t>(c.width * bytes));
  } catch (const std::bad_alloc&) {
    return;
  }
  std::memcpy(row.data() + x * bytes, data, static_cast<size_t>(n * bytes));
}
}  // namespace

bool needs_viewer(int64_t width, int64_t height, int display_width, int display_height) {
  if (width == SLOT_WIDTH && height <= SLOT_ROWS) return false;
  return width > display_width || height > display_height;
}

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

namespace {
// A canvas of the picture's size, its part at (view_x, view_y) at the
// destination's top-left.
void start_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height, int64_t view_x,
                  int64_t view_y) {
  c = Canvas{};
  c.pixels = out.pixels;
  c.display_width = out.width;
  c.width = width;
  c.height = height;
  c.view_x = view_x;
  c.view_y = view_y;
}
}  // namespace

bool make_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height, bool true_colour, int64_t view_x,
                 int64_t view_y) {
  start_canvas(c, out, width, height, view_x, view_y);
  // 320 x 200 takes the slot's picture in 640-wide rows, folded at the end;
  // a destination too small for that takes the rows as they are.
  const bool fold = out.width == 320 && out.capacity >= RELAYOUT_BYTES;
  c.stride = fold ? SLOT_WIDTH : out.width;
  c.rows = std::min<int64_t>(static_cast<int64_t>(out.capacity) / c.stride, SLOT_ROWS);
  c.fold = fold;
  clear(out, static_cast<int64_t>(out.capacity));
  if (!finish_setup(c, true_colour)) return false;
  if (view_x == 0 && view_y == 0) hold_whole(c, out.whole, out);
  return true;
}

bool make_view_canvas(Canvas& c, const PictureBuffer& out, int64_t width, int64_t height,
                      int64_t view_x, int64_t view_y, bool true_colour) {
  start_canvas(c, out, width, height, view_x, view_y);
  c.stride = out.width;
  c.rows = std::min<int64_t>(out.height, static_cast<int64_t>(out.capacity) / out.width);
  clear(out, int64_t{out.width} * out.height);
  return finish_setup(c, true_colour);
}

bool row_wanted(const Canvas& c, int64_t y) {
  if (c.whole != nullptr) return y >= 0 && y < c.height;
  return lands(c, y);
}

int64_t columns_wanted(const Canvas& c) { return c.whole != nullptr ? c.width : c.view_x + c.placed_width; }

void put_indices(Canvas& c, int64_t y, int64_t x, const uint8_t* indices, int64_t n) {
  if (c.whole != nullptr) keep_whole(c, y, x, indices, n, 1);
  int64_t column, skip;
  if (!clip(c, y, x, n, column, skip)) return;
  std::memcpy(c.pixels + (y - c.view_y) * c.stride + column, indices + skip, static_cast<size_t>(n));
}

void put_colours(Canvas& c, int64_t y, int64_t x, const uint8_t* rgb, int64_t n) {
  if (!c.true_colour) return;
  if (c.whole != nullptr) keep_whole(c, y, x, rgb, n, 3);
  int64_t column, skip;
  if (!clip(c, y, x, n, column, skip)) return;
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
  if (c.fold) relayout_picture(c.pixels, c.display_width);
}

bool place_whole(const WholePicture& whole, const PictureBuffer& out, int64_t view_x, int64_t view_y, Palette& palette,
                 bool view_only) {
  Canvas c;
  const PictureBuffer target{out.pixels, out.capacity, out.width, out.height};
  const bool made = view_only
                        ? make_view_canvas(c, target, whole.width, whole.height, view_x, view_y, whole.true_colour)
                        : make_canvas(c, target, whole.width, whole.height, whole.true_colour, view_x, view_y);
  if (!made) return false;
  c.keep_palette = view_only;
  for (int64_t y = view_y; y < view_y + c.placed_height; ++y) {
    const std::vector<uint8_t>& row = whole.rows[static_cast<size_t>(y)];
    if (row.empty()) continue;
    if (whole.true_colour) {
      put_colours(c, y, 0, row.data(), whole.width);
    } else {
      put_indices(c, y, 0, row.data(), whole.width);
    }
  }
  finish_canvas(c, palette);
  return true;
}

bool move_view(PictureView& v, int scan, int display_width, int display_height) {
  const int64_t ww = display_width, wh = display_height;
  switch (scan) {
    case 71:  // Home
      if (v.x >= ww) v.x -= ww;
      return true;
    case 72:  // Up
      if (v.y >= SCROLL_STEP) v.y -= SCROLL_STEP;
      return true;
    case 73:  // PgUp
      if (v.y >= wh) v.y -= wh;
      return true;
    case 75:  // Left
      if (v.x >= SCROLL_STEP) v.x -= SCROLL_STEP;
      return true;
    case 77:  // Right
      if (v.x < v.width - SCROLL_STEP) v.x += SCROLL_STEP;
      return true;
    case 79:  // End
      if (v.x < v.width - ww) v.x += ww;
      return true;
    case 80:  // Down
      if (v.y < v.height - SCROLL_STEP) v.y += SCROLL_STEP;
      return true;
    case 81:  // PgDn
      if (v.y < v.height - wh) v.y += wh;
      return true;
    default: return false;
  }
}

int64_t shown_row(const PictureView& v, int display_height) {
  return v.height > display_height ? std::min(v.y, v.height - display_height) : 0;
}
