// The re-layout between 320 x 200 pictures and 640-wide rows.  A 640-wide
// picture seen in 320 x 200 is its left half, with its right half directly
// behind it as a second 320 x 200 picture; back in a 640-wide mode the two
// sit side by side again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include "files/picture/picture_buffer.h"

constexpr size_t RELAYOUT_BYTES = 640 * 240;

// Whether a picture of this width is laid out for the other row length than
// a display_width-wide display's (320 in a 640-wide display or 640 in 320).
bool needs_relayout(int picture_width, int display_width);
// Converts the picture to the layout of a display_width-wide display.
void relayout_picture(uint8_t* pixels, int display_width);
// The conversion in its two parts, through a caller's temporary area of
// RELAYOUT_BYTES, which is not cleared first (the display switch reuses one
// for every slot): the fold, which only moves bytes (an empty picture is
// left unwritten, so that the pages of a slot nobody drew in are never
// touched), and then the clearing of the bytes behind it that no layout
// has room for in both (128 000-153 599).
void fold_picture(uint8_t* pixels, uint8_t* area, int display_width);
void clear_behind_fold(uint8_t* pixels);

// Runs decode(PictureBuffer) and, when `relayout`, re-lays the result out.
// The re-layout works on RELAYOUT_BYTES, so a smaller destination (the work
// buffer in 320 x 200) gets the picture through a staging area of that size
// that starts as a copy of it.  false when the staging area cannot be
// allocated or decode returns false (the destination is then as it was).
template <typename Decode>
bool decode_relaid(const PictureBuffer& out, bool relayout, Decode&& decode) {
  if (!relayout) return decode(out);
  if (out.capacity >= RELAYOUT_BYTES) {
    if (!decode(out)) return false;
    relayout_picture(out.pixels, out.width);
    return true;
  }
  std::unique_ptr<uint8_t[]> staging(new (std::nothrow) uint8_t[RELAYOUT_BYTES]());
  if (staging == nullptr) return false;
  std::memcpy(staging.get(), out.pixels, out.capacity);
  if (!decode(PictureBuffer{staging.get(), RELAYOUT_BYTES, out.width, out.height})) return false;
  relayout_picture(staging.get(), out.width);
  std::memcpy(out.pixels, staging.get(), out.capacity);
  return true;
}
