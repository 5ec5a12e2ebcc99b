// Every image of an animated GIF through giflib, in two passes: the first
// only walks the records (the image data passed over undecoded) to count
// the images and find the last one's colours, which all frames are drawn
// in; the second decodes the images onto one canvas in the display's
// layout and keeps a copy of it after each.  Only the rows that land on
// the display are decoded (all of an interlaced image), and the pixels
// decoded in all are held to a bound, so that a small file cannot keep the
// reader busy for long.
#include <gif_lib.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include "files/animations/animation_frames.h"
#include "files/formats/gif_io.h"
#include "state/view.h"

namespace {
constexpr int64_t MOST_INTERLACED_PIXELS = int64_t{1} << 26;
constexpr int64_t MOST_DECODED_PIXELS = int64_t{1} << 29;

OpenGif open_gif(FileReader& in) {
  seek_reader(in, 0);
  in.past_end = false;
  int error = 0;
  return OpenGif(DGifOpen(&in, gif_take_bytes, &error));
}

// A colour table over `base` (the entries it does not give keep base's);
// none: grey levels, as the single-picture reader gives them.
Palette table_colours(const ColorMapObject* map, const Palette& base) {
  Palette p = base;
  if (map == nullptr) {
    for (int i = 0; i < 256; ++i) std::memset(p.rgb + 3 * i, i >> 2, 3);
    return p;
  }
  const int n = std::clamp(map->ColorCount, 0, 256);
  for (int i = 0; i < n; ++i) {
    p.rgb[3 * i] = static_cast<uint8_t>(map->Colors[i].Red >> 2);
    p.rgb[3 * i + 1] = static_cast<uint8_t>(map->Colors[i].Green >> 2);
    p.rgb[3 * i + 2] = static_cast<uint8_t>(map->Colors[i].Blue >> 2);
  }
  return p;
}

// The control block that applies to the next image.
struct Control {
  int disposal = DISPOSAL_UNSPECIFIED;
  int delay = 0;         // 1/100 s
  int transparent = -1;  // index, or -1
};

// An extension record; a graphic control block goes into `control`.
bool read_extension(GifFileType* gif, Control& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock gcb;
    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
      control = Control{gcb.DisposalMode, gcb.DelayTime, gcb.TransparentColor};
    }
  }
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// Passes over the rest of an image's data undecoded.
bool skip_image_data(GifFileType* gif, bool started) {
  GifByteType* block = nullptr;
  if (!started) {
    int code_size = 0;
    if (DGifGetCode(gif, &code_size, &block) != GIF_OK) return false;
  } else if (DGifGetCodeNext(gif, &block) != GIF_OK) {
    return false;
  }
  while (block != nullptr) {
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// The first pass: how many images (counting no further than one past the
// limit) and the colours of the last one kept.
struct Survey {
  int images = 0;
  Palette last_colours = {};
  int first_delay = 0;
};

bool survey(FileReader& in, const Palette& base, Survey& s) {
  OpenGif gif = open_gif(in);
  if (gif == nullptr) return false;
  Control control;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) return true;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!read_extension(gif.get(), control)) return true;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return true;
    if (s.images == MAX_FRAMES) {
      ++s.images;  // one more than the frames kept: enough to tell
      return true;
    }
    const GifImageDesc& d = gif->Image;
    if (s.images == 0) s.first_delay = control.delay;
    s.last_colours = table_colours(d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap, base);
    ++s.images;
    control = Control{};
    if (!skip_image_data(gif.get(), false)) return true;
  }
}

// The canvas the images are composed on, in the display's layout.
struct Composer {
  explicit Composer(const FrameGeometry& geometry)
      : g(geometry), canvas(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0) {}
  const FrameGeometry& g;
  std::vector<uint8_t> canvas, saved;
  uint8_t background = 0;
  int64_t decoded = 0;    // pixels decoded so far
  uint8_t map[256] = {};  // the image's indices in the frames' colours
  bool mapped = false;    // map is that of `table`
  Palette table = {};
};

// The table of the image's indices in the frames' colours, built again
// only for another colour table.
void map_colours(Composer& c, const Palette& table, const Palette& colours) {
  if (c.mapped && std::memcmp(table.rgb, c.table.rgb, sizeof table.rgb) == 0) return;
  if (std::memcmp(table.rgb, colours.rgb, sizeof table.rgb) == 0) {
    for (int i = 0; i < 256; ++i) c.map[i] = static_cast<uint8_t>(i);
  } else {
    ViewMap map;
    build_view_map(table, colours, nullptr, nullptr, map);
    std::memcpy(c.map, map.index, sizeof c.map);
  }
  c.table = table;
  c.mapped = true;
}

// One decoded row of the image at (left, top + y) on the canvas.
void put_row(Composer& c, const GifImageDesc& d, int y, const GifPixelType* row, int transparent) {
  const int64_t sy = int64_t{d.Top} + y;
  if (sy < 0 || sy >= c.g.height) return;
  uint8_t* line = c.canvas.data() + sy * c.g.width;
  const int64_t end = std::min<int64_t>(d.Width, int64_t{c.g.width} - d.Left);
  for (int64_t x = std::max<int64_t>(0, -int64_t{d.Left}); x < end; ++x) {
    if (row[x] != transparent) line[d.Left + x] = c.map[row[x]];
  }
}

// The image's rows onto the canvas; false when its data are damaged (what
// came is drawn).
bool draw_image(GifFileType* gif, Composer& c, int transparent) {
  const GifImageDesc& d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0) return skip_image_data(gif, false);
  std::vector<GifPixelType> row(static_cast<size_t>(d.Width));
  const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  // Rows past the display's bottom are not decoded unless interlacing puts
  // others after them.
  const int64_t rows = d.Interlace ? d.Height : std::clamp<int64_t>(int64_t{c.g.height} - d.Top, 0, d.Height);
  bool started = false;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = d.Interlace ? starts[pass] : 0, step = d.Interlace ? steps[pass] : 1;
    for (int y = start; y < rows; y += step) {
      if (DGifGetLine(gif, row.data(), d.Width) != GIF_OK) return false;
      started = true;
      c.decoded += d.Width;
      put_row(c, d, y, row.data(), transparent);
    }
  }
  return rows == d.Height || skip_image_data(gif, started);
}

// The area the image covered, after it was shown, as its disposal says.
void dispose(Composer& c, const GifImageDesc& d, int disposal) {
  if (disposal == DISPOSE_PREVIOUS) {
    c.canvas = c.saved;
    return;
  }
  if (disposal != DISPOSE_BACKGROUND) return;
  const int64_t x0 = std::clamp<int64_t>(d.Left, 0, c.g.width),
                x1 = std::clamp<int64_t>(int64_t{d.Left} + d.Width, 0, c.g.width);
  const int64_t y0 = std::clamp<int64_t>(d.Top, 0, c.g.height),
                y1 = std::clamp<int64_t>(int64_t{d.Top} + d.Height, 0, c.g.height);
  for (int64_t y = y0; y < y1; ++y) {
    std::memset(c.canvas.data() + y * c.g.width + x0, c.background, static_cast<size_t>(x1 - x0));
  }
}

bool keep_frame(Composer& c, ReadFrames& out) {
  FrameBuffer frame = new_frame_buffer();
  if (frame == nullptr) return false;
  std::memcpy(frame.get(), c.canvas.data(), c.canvas.size());
  out.frames.push_back(std::move(frame));
  out.palette_of.push_back(0);
  return true;
}

// The second pass; `wanted` images at most.
ReadResult compose(FileReader& in, Composer& c, int wanted, ReadFrames& out) {
  OpenGif gif = open_gif(in);
  if (gif == nullptr) return partial("damaged GIF");
  const Palette& colours = out.palettes[0];
  Control control;
  for (int image = 0; image < wanted;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return partial("damaged GIF after frame %d", image);
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!read_extension(gif.get(), control)) return partial("damaged GIF after frame %d", image);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return partial("damaged GIF after frame %d", image);
    const GifImageDesc& d = gif->Image;
    const int64_t cost = d.Interlace ? int64_t{d.Width} * d.Height
                                     : int64_t{d.Width} * std::clamp<int64_t>(int64_t{c.g.height} - d.Top, 0, d.Height);
    if ((d.Interlace && cost > MOST_INTERLACED_PIXELS) || c.decoded + cost > MOST_DECODED_PIXELS) {
      return partial("GIF frames too large to decode past frame %d", image);
    }
    if (image == 0 && control.transparent >= 0 && control.transparent < 256) {
      c.background = static_cast<uint8_t>(control.transparent);
      std::fill(c.canvas.begin(), c.canvas.end(), c.background);
    }
    map_colours(c, table_colours(d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap, colours), colours);
    if (control.disposal == DISPOSE_PREVIOUS) c.saved = c.canvas;
    const bool whole = draw_image(gif.get(), c, control.transparent);
    if (!keep_frame(c, out)) return partial("not enough memory for frame %d", image + 1);
    ++image;
    if (!whole) return partial("damaged GIF in frame %d", image);
    dispose(c, d, control.disposal);
    control = Control{};
  }
  return {};
}
}  // namespace

ReadResult read_gif_frames(FileReader& in, const FrameGeometry& g, ReadFrames& out) {
  out = ReadFrames{};
  Survey s;
  if (!survey(in, g.start_palette, s)) return refuse("not a GIF picture");
  if (s.images < 2) return refuse("GIF of one image");
  out.cut = s.images > MAX_FRAMES;
  // Browsers show delays below 2/100 s as 1/10 s.
  out.delay_ms = s.first_delay < 2 ? DEFAULT_FRAME_DELAY_MS : std::min(s.first_delay * 10, MAX_FRAME_DELAY_MS);
  out.palettes.push_back(s.last_colours);
  Composer c(g);
  ReadResult r = compose(in, c, std::min(s.images, MAX_FRAMES), out);
  if (out.frames.empty()) return refuse("%s", r.reason[0] != '\0' ? r.reason : "GIF without an image");
  return r;
}
