// Fuzz target: any bytes as a .PNG file, read through libpng from memory.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PictureFuzz target = make_picture_fuzz(".PNG");
  return fuzz_picture(target, data, size);
}
