// Showing the screen in the window: video memory (or the rendered text
// page) through the DAC, scaled into the window's own pixels by repeating
// each pixel across and each row down, only the rows that changed since
// they were last shown, and only their rectangles sent to the display.
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "machine/frontend/window/window.h"

namespace {
constexpr int64_t FRAME_US = 1000000 / RETRACE_HZ;
constexpr int MAX_RECTS = 16;

// A set of palette entries, one bit each.
struct EntrySet {
  uint64_t bits[4];
  void add(uint8_t i) { bits[i >> 6] |= uint64_t{1} << (i & 63); }
  bool meets(const EntrySet& other) const {
    return ((bits[0] & other.bits[0]) | (bits[1] & other.bits[1]) | (bits[2] & other.bits[2]) |
            (bits[3] & other.bits[3])) != 0;
  }
};

// A row as runs of one index: run k covers columns start[k] ... start[k + 1] - 1.
struct RowRuns {
  int count;
  uint16_t start[SCREEN_MAX_WIDTH + 1];
  uint8_t index[SCREEN_MAX_WIDTH];
};

// The screen as last shown, and for each row the entries it shows and its
// runs, so that a change of some colours (colours that cycle) passes over
// the rows that show none of them and looks at a run, not a pixel, at a time.
struct Shown {
  bool valid;
  int mode;
  uint32_t screen_version, dac_version;
  uint8_t pixels[SCREEN_MAX_WIDTH * SCREEN_MAX_HEIGHT];
  // Noted when first needed after the row changed (colours that cycle), not
  // at every change (a tool's cross-hair changes every row at every move).
  bool row_noted[SCREEN_MAX_HEIGHT];
  EntrySet row_entries[SCREEN_MAX_HEIGHT];
  RowRuns runs[SCREEN_MAX_HEIGHT];
  uint32_t colours[256];  // in the target's pixel format
};

Shown shown;
ScreenImage text_page;
// Where the rows are drawn: the window's surface, or when that is not 32
// bits a pixel, a surface of 32 bits that is blitted to it.
SDL_Surface* shadow = nullptr;
std::vector<uint32_t> line;

SDL_Surface* window_surface() {
  if (win.surface == nullptr && win.window != nullptr) {
    win.surface = SDL_GetWindowSurface(win.window);
    win.layout_valid = false;
    if (shadow != nullptr) SDL_FreeSurface(shadow);
    shadow = nullptr;
    if (win.surface != nullptr && win.surface->format->BytesPerPixel != 4) {
      shadow = SDL_CreateRGBSurfaceWithFormat(0, win.surface->w, win.surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
  }
  return win.surface;
}

SDL_Surface* target() { return shadow != nullptr ? shadow : win.surface; }

void current_colours(uint32_t* colours, const SDL_PixelFormat* format) {
  for (int i = 0; i < 256; ++i) {
    uint8_t rgb[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      if (machine.video_mode == 3) {
        if (i < 16) rgb[c] = TEXT_COLOURS[i][c];
      } else {
        uint8_t v = machine.dac[3 * i + c];
        rgb[c] = static_cast<uint8_t>((v << 2) | (v >> 4));
      }
    }
    colours[i] = SDL_MapRGB(format, rgb[0], rgb[1], rgb[2]);
  }
}

// Screen row y, columns x0 ... x1, into the target at its place.
void draw_row(SDL_Surface* s, const uint8_t* row, int y, int x0, int x1) {
  const ScreenLayout& l = win.layout;
  int left = l.left + x0 * l.scale, count = (x1 - x0 + 1) * l.scale, skip = 0;
  if (left < 0) skip = -left;
  if (left + count > s->w) count = s->w - left;
  if (count <= skip) return;
  uint32_t* out = line.data();
  for (int x = x0; x <= x1; ++x) {
    const uint32_t c = shown.colours[row[x]];
    for (int k = 0; k < l.scale; ++k) *out++ = c;
  }
  for (int r = l.row_top[y]; r < l.row_top[y + 1]; ++r) {
    const int wy = l.top + r;
    if (wy < 0 || wy >= s->h) continue;
    uint8_t* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(wy) * s->pitch;
    std::memcpy(dst + 4 * (left + skip), line.data() + skip, 4 * static_cast<size_t>(count - skip));
  }
}

// Screen row y, whose pixels are as shown, after some colours changed: only
// the runs of a changed colour are drawn again; the columns drawn go to
// *x0 ... *x1 (none: *x0 > *x1).
void recolour_row(SDL_Surface* s, int y, const bool* recolour, int* x0, int* x1) {
  const ScreenLayout& l = win.layout;
  const RowRuns& runs = shown.runs[y];
  *x0 = SCREEN_MAX_WIDTH;
  *x1 = -1;
  for (int k = 0; k < runs.count; ++k) {
    const uint8_t index = runs.index[k];
    if (!recolour[index]) continue;
    const int from = runs.start[k], to = runs.start[k + 1];  // columns from ... to - 1
    if (*x0 > from) *x0 = from;
    *x1 = to - 1;
    const int left = std::max(l.left + from * l.scale, 0), right = std::min(l.left + to * l.scale, s->w);
    if (left >= right) continue;
    const uint32_t c = shown.colours[index];
    for (int r = l.row_top[y]; r < l.row_top[y + 1]; ++r) {
      const int wy = l.top + r;
      if (wy < 0 || wy >= s->h) continue;
      uint32_t* dst =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(wy) * s->pitch);
      std::fill(dst + left, dst + right, c);
    }
  }
}

// The entries and the runs of a row as it is now shown.
void note_row(int y, const uint8_t* row, int width) {
  EntrySet& set = shown.row_entries[y];
  RowRuns& runs = shown.runs[y];
  set = EntrySet{};
  runs.count = 0;
  for (int x = 0; x < width; ++x) {
    if (x == 0 || row[x] != row[x - 1]) {
      runs.start[runs.count] = static_cast<uint16_t>(x);
      runs.index[runs.count++] = row[x];
      set.add(row[x]);
    }
  }
  runs.start[runs.count] = static_cast<uint16_t>(width);
}

// The window rectangle of screen rows first ... last, columns x0 ... x1.
SDL_Rect band_rect(int first, int last, int x0, int x1) {
  const ScreenLayout& l = win.layout;
  SDL_Rect r{l.left + x0 * l.scale, l.top + l.row_top[first], (x1 - x0 + 1) * l.scale,
             l.row_top[last + 1] - l.row_top[first]};
  SDL_Rect window{0, 0, win.surface->w, win.surface->h}, clipped;
  if (!SDL_IntersectRect(&r, &window, &clipped)) return SDL_Rect{0, 0, 0, 0};
  return clipped;
}

// Collects the changed rows as bands of rows with the union of their columns.
// A row joins the band above it only while the band's rectangle stays
// within twice the pixels that changed in it: the cross-hair of a tool
// changes a column of every row and two whole rows, which are a few narrow
// bands, not the whole screen.
struct Bands {
  SDL_Rect rects[MAX_RECTS];
  int count = 0;
  int first = -1, last = -1, x0 = 0, x1 = 0;
  int64_t changed = 0;  // pixels of the band's rows that changed
  int all_first = -1, all_last = -1, all_x0 = SCREEN_MAX_WIDTH, all_x1 = -1;

  bool joins(int y, int c0, int c1) const {
    if (first < 0 || y != last + 1) return false;
    const int64_t rows = last - first + 2;
    const int64_t joined = rows * (std::max(x1, c1) - std::min(x0, c0) + 1);
    return joined <= 2 * (changed + c1 - c0 + 1) + 256;
  }
  void add(int y, int c0, int c1) {
    if (joins(y, c0, c1)) {
      last = y;
      x0 = std::min(x0, c0);
      x1 = std::max(x1, c1);
    } else {
      close();
      first = last = y;
      x0 = c0;
      x1 = c1;
      changed = 0;
    }
    changed += c1 - c0 + 1;
    if (all_first < 0) all_first = y;
    all_last = y;
    all_x0 = std::min(all_x0, c0);
    all_x1 = std::max(all_x1, c1);
  }
  void close() {
    if (first >= 0 && count < MAX_RECTS) rects[count] = band_rect(first, last, x0, x1);
    if (first >= 0) ++count;
    first = -1;
  }
  // Too many bands: one rectangle around them all.
  int finish() {
    close();
    if (count > MAX_RECTS) {
      rects[0] = band_rect(all_first, all_last, all_x0, all_x1);
      count = 1;
    }
    return count;
  }
};

void send(SDL_Surface* s, const SDL_Rect* rects, int count) {
  if (s == shadow) {
    for (int i = 0; i < count; ++i) {
      SDL_Rect r = rects[i];
      SDL_BlitSurface(shadow, &r, win.surface, &r);
    }
  }
  SDL_UpdateWindowSurfaceRects(win.window, rects, count);
}
}  // namespace

bool screen_pending() {
  return !shown.valid || !win.layout_valid || machine.video_mode != shown.mode ||
         machine.screen_version != shown.screen_version || machine.dac_version != shown.dac_version;
}

bool screen_differs() {
  if (!screen_pending()) return false;
  int w = 0, h = 0;
  screen_size(&w, &h);
  if (!shown.valid || !win.layout_valid || shown.mode != machine.video_mode || w != win.layout.source_width ||
      h != win.layout.source_height || machine.dac_version != shown.dac_version || win.surface == nullptr)
    return true;
  const uint8_t* pixels = machine.vram;
  if (machine.video_mode == 3) {
    capture_screen(text_page);
    pixels = text_page.pixels;
  }
  if (std::memcmp(pixels, shown.pixels, static_cast<size_t>(w) * h) != 0) return true;
  shown.screen_version = machine.screen_version;
  return false;
}

void invalidate_surface() {
  win.surface = nullptr;
  win.layout_valid = false;
}

bool show_screen(bool everything) {
  if (window_surface() == nullptr) return false;
  SDL_Surface* s = target();
  if (s == nullptr) return false;
  int w = 0, h = 0;
  screen_size(&w, &h);
  const uint8_t* pixels = machine.vram;
  if (machine.video_mode == 3) {
    capture_screen(text_page);
    pixels = text_page.pixels;
  }
  if (!win.layout_valid || !shown.valid || shown.mode != machine.video_mode || w != win.layout.source_width ||
      h != win.layout.source_height) {
    keep_minimum_size(w, picture_height(h, 1, win.aspect));
    lay_out_screen(win.layout, w, h, win.surface->w, win.surface->h, win.aspect);
    win.layout_valid = true;
    line.resize(static_cast<size_t>(w) * win.layout.scale);
    everything = true;
  }
  // Entries whose colour changed (a palette upload, colours that cycle):
  // only the pixels showing them are drawn again, besides those that changed.
  uint32_t colours[256];
  current_colours(colours, s->format);
  bool recolour[256] = {};
  EntrySet recoloured_entries{};
  bool recoloured = false;
  if (std::memcmp(colours, shown.colours, sizeof colours) != 0) {
    for (int i = 0; i < 256; ++i) {
      recolour[i] = colours[i] != shown.colours[i];
      if (recolour[i]) recoloured_entries.add(static_cast<uint8_t>(i));
    }
    std::memcpy(shown.colours, colours, sizeof colours);
    recoloured = true;
  }
  // Video memory handed out for writing may differ anywhere; otherwise only
  // the colours moved and the pixels are as shown.
  const bool pixels_moved = machine.screen_version != shown.screen_version || machine.video_mode == 3;
  shown.valid = true;
  shown.mode = machine.video_mode;
  shown.screen_version = machine.screen_version;
  shown.dac_version = machine.dac_version;

  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (everything) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  Bands bands;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * w;
    uint8_t* old = shown.pixels + static_cast<size_t>(y) * w;
    const bool same_pixels = !pixels_moved || std::memcmp(row, old, static_cast<size_t>(w)) == 0;
    int x0 = 0, x1 = w - 1;
    if (!everything && same_pixels) {
      if (!recoloured) continue;
      if (!shown.row_noted[y]) {
        note_row(y, old, w);
        shown.row_noted[y] = true;
      }
      if (!shown.row_entries[y].meets(recoloured_entries)) continue;
      recolour_row(s, y, recolour, &x0, &x1);
      if (x0 > x1) continue;
      bands.add(y, x0, x1);
      continue;
    }
    if (!everything) {
      while (row[x0] == old[x0]) ++x0;
      while (row[x1] == old[x1]) --x1;
    }
    std::memcpy(old + x0, row + x0, static_cast<size_t>(x1 - x0 + 1));
    if (recoloured && !everything) {
      x0 = 0;  // pixels outside the changed columns may show a changed colour
      x1 = w - 1;
    }
    draw_row(s, row, y, x0, x1);
    shown.row_noted[y] = false;
    bands.add(y, x0, x1);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!machine.frames_running && machine.vram_written) machine_start_frames();
  if (everything) {
    SDL_Rect all{0, 0, win.surface->w, win.surface->h};
    send(s, &all, 1);
    return true;
  }
  int count = bands.finish();
  if (count > 0) send(s, bands.rects, count);
  return count > 0;
}

void keep_minimum_size(int w, int h) {
  if (w == win.min_width && h == win.min_height) return;
  win.min_width = w;
  win.min_height = h;
  SDL_SetWindowMinimumSize(win.window, w, h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(win.window, &ww, &wh);
  if (!win.fullscreen && (ww < w || wh < h)) {
    SDL_SetWindowSize(win.window, std::max(ww, w), std::max(wh, h));
    invalidate_surface();
  }
}

void window_resized(int w, int h) {
  invalidate_surface();
  if (win.fullscreen || win.min_width == 0 || (w >= win.min_width && h >= win.min_height)) {
    win.size_corrections = 0;
    return;
  }
  // The size hints keep a window manager from making it smaller; without
  // one the window grows back here, a few times in a row at most, so as not
  // to fight a window manager that insists.
  constexpr int MAX_CORRECTIONS = 3;
  if (win.size_corrections >= MAX_CORRECTIONS) return;
  ++win.size_corrections;
  SDL_SetWindowSize(win.window, std::max(w, win.min_width), std::max(h, win.min_height));
}

bool refresh_if_due() {
  if (!screen_pending()) return false;
  int64_t now = window_now();
  if (now < win.next_refresh_us) return false;
  win.next_refresh_us = now + FRAME_US;
  return show_screen(false);
}

void window_to_screen(int wx, int wy, int* x, int* y) {
  if (!win.layout_valid) {
    *x = wx;
    *y = wy;
    return;
  }
  *x = screen_column_at(win.layout, wx);
  *y = screen_row_at(win.layout, wy);
}

void screen_to_window(int x, int y, int* wx, int* wy) {
  const ScreenLayout& l = win.layout;
  if (!win.layout_valid) {
    *wx = x;
    *wy = y;
    return;
  }
  x = std::clamp(x, 0, l.source_width - 1);
  y = std::clamp(y, 0, l.source_height - 1);
  *wx = l.left + x * l.scale + l.scale / 2;
  *wy = l.top + (l.row_top[y] + l.row_top[y + 1]) / 2;
}

bool on_screen(int x, int y) {
  return win.layout_valid && x >= 0 && y >= 0 && x < win.layout.source_width && y < win.layout.source_height;
}
