// What a picture reader fills and a writer writes: pixels in the row layout
// of a display of the given geometry.
#pragma once
#include <cstddef>
#include <cstdint>

struct WholePicture;

struct PictureBuffer {
  uint8_t* pixels;
  size_t capacity;    // bytes a reader may write, at least width x height
  int width, height;  // the display's geometry: rows of width bytes
  // Where a picture larger than the display is kept whole besides, for the
  // scrolling viewer (files/picture/canvas.h); nullptr: it is not kept.
  WholePicture* whole = nullptr;
};

struct PictureImage {
  const uint8_t* pixels;  // width x height bytes
  int width, height;
};
