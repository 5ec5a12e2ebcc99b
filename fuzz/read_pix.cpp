// Fuzz target: any bytes as a .PIX file, read by its reader from memory.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PictureFuzz target = make_picture_fuzz(".PIX");
  return fuzz_picture(target, data, size);
}
