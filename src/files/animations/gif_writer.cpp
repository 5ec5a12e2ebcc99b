// The GIF writer through giflib.  Every frame is drawn over the one before
// it and left in place (disposal 1), so a frame after the first needs only
// the rectangle in which it differs from the one before; a frame that is
// the same throughout is one pixel.  No index is transparent.
#include <gif_lib.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include "files/animations/animation_frames.h"

namespace {
int give_bytes(GifFileType* gif, const GifByteType* data, int n) {
  ByteOutput& out = *static_cast<ByteOutput*>(gif->UserData);
  return out.write(data, static_cast<size_t>(n)) ? n : 0;
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

struct FreeMap {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

struct Rect {
  int x = 0, y = 0, width = 1, height = 1;
};

// Where `after` differs from `before`: the smallest rectangle, or the top
// left pixel when they are the same.
Rect changed(const AnimationImage& image, const uint8_t* before, const uint8_t* after) {
  const size_t w = static_cast<size_t>(image.width);
  int top = 0, bottom = image.height - 1;
  while (top < image.height && std::memcmp(before + top * w, after + top * w, w) == 0) ++top;
  if (top == image.height) return Rect{};
  while (std::memcmp(before + bottom * w, after + bottom * w, w) == 0) --bottom;
  int left = image.width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const size_t row = y * w;
    for (int x = 0; x < left; ++x) {
      if (before[row + x] != after[row + x]) {
        left = x;
        break;
      }
    }
    for (int x = image.width - 1; x > right; --x) {
      if (before[row + x] != after[row + x]) {
        right = x;
        break;
      }
    }
  }
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

bool put_rows(GifFileType* gif, const AnimationImage& image, const uint8_t* frame, const Rect& r) {
  if (EGifPutImageDesc(gif, r.x, r.y, r.width, r.height, false, nullptr) != GIF_OK) return false;
  std::vector<GifPixelType> row(static_cast<size_t>(r.width));
  for (int y = r.y; y < r.y + r.height; ++y) {
    const uint8_t* from = frame + static_cast<size_t>(y) * static_cast<size_t>(image.width) + r.x;
    std::copy(from, from + r.width, row.begin());
    if (EGifPutLine(gif, row.data(), r.width) != GIF_OK) return false;
  }
  return true;
}

// The application block that makes browsers play the frames for ever.
bool put_looping(GifFileType* gif) {
  const uint8_t loop[3] = {1, 0, 0};  // sub-block 1: loop count 0, for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool put_delay(GifFileType* gif, int delay_ms) {
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.DelayTime = std::clamp((delay_ms + 5) / 10, 1, 65535);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType bytes[4];
  const size_t n = EGifGCBToExtension(&gcb, bytes);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), bytes) == GIF_OK;
}
}  // namespace

bool write_gif(ByteOutput& out, const AnimationImage& image, const Palette& palette) {
  if (image.count < 1 || image.width < 1 || image.height < 1) return false;
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = palette.rgb + 3 * i;
    colours[i] = GifColorType{static_cast<GifByteType>((c[0] & 63) << 2 | (c[0] & 63) >> 4),
                              static_cast<GifByteType>((c[1] & 63) << 2 | (c[1] & 63) >> 4),
                              static_cast<GifByteType>((c[2] & 63) << 2 | (c[2] & 63) >> 4)};
  }
  std::unique_ptr<ColorMapObject, FreeMap> map(GifMakeMapObject(256, colours));
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(EGifOpen(&out, give_bytes, &error));
  if (map == nullptr || gif == nullptr) return false;
  const bool animated = image.count > 1;
  EGifSetGifVersion(gif.get(), animated);
  if (EGifPutScreenDesc(gif.get(), image.width, image.height, 8, 0, map.get()) != GIF_OK) return false;
  if (animated && !put_looping(gif.get())) return false;
  for (int f = 0; f < image.count; ++f) {
    if (animated && !put_delay(gif.get(), image.delay_ms)) return false;
    const Rect r =
        f == 0 ? Rect{0, 0, image.width, image.height} : changed(image, image.frames[f - 1], image.frames[f]);
    if (!put_rows(gif.get(), image, image.frames[f], r)) return false;
  }
  GifFileType* done = gif.release();
  return EGifCloseFile(done, &error) == GIF_OK && out.ok;
}
