// The screen's place and row heights in the window (see screen_layout.h).
#include "machine/frontend/window/screen_layout.h"
#include <algorithm>

namespace {
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool stretched(int rows) { return rows == 200 || rows == 400; }
}  // namespace

int picture_height(int rows, int scale, bool aspect) {
  return aspect && stretched(rows) ? rows * scale * 6 / 5 : rows * scale;
}

void lay_out_screen(ScreenLayout& layout, int w, int h, int window_width, int window_height, bool aspect) {
  int scale = std::max(1, window_width / w);
  while (scale > 1 && picture_height(h, scale, aspect) > window_height) --scale;
  layout.source_width = w;
  layout.source_height = h;
  layout.scale = scale;
  layout.width = w * scale;
  layout.height = picture_height(h, scale, aspect);
  layout.left = (window_width - layout.width) / 2;
  layout.top = (window_height - layout.height) / 2;
  // Window row Y shows screen row Y * h / height, so row y begins at the
  // first Y with Y * h >= y * height.
  for (int y = 0; y <= h; ++y) layout.row_top[y] = (y * layout.height + h - 1) / h;
}

int screen_column_at(const ScreenLayout& layout, int x) { return floor_div(x - layout.left, layout.scale); }

int screen_row_at(const ScreenLayout& layout, int y) {
  return floor_div((y - layout.top) * layout.source_height, layout.height);
}

int scale_that_fits(int usable_width, int usable_height, int frame_width, int frame_height) {
  int across = (usable_width - frame_width) / WINDOW_UNIT_WIDTH;
  int down = (usable_height - frame_height) / WINDOW_UNIT_HEIGHT;
  return std::max(1, std::min(across, down));
}
