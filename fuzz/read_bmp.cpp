// Fuzz target: any bytes as a .BMP file, read by its reader from memory.  A
// picture larger than the screen opens the scrolling view (picture_fuzz.h).
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PictureFuzz target = make_picture_fuzz(".BMP");
  return fuzz_picture(target, data, size);
}
