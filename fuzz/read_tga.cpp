// Fuzz target: any bytes as a .TGA file through the picture-load dispatch.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const PictureFuzz target = make_picture_fuzz(".tga");
  return fuzz_picture(target, data, size);
}
