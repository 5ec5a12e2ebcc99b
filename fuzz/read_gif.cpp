// Fuzz target: any bytes as a .GIF file, read through giflib from memory.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PictureFuzz target = make_picture_fuzz(".GIF");
  return fuzz_picture(target, data, size);
}
