// Fuzz target: any bytes as a .BMP file, read by its reader from memory.  A
// picture larger than the screen opens the scrolling view; keys waiting for it
// move the view about and end it, and whatever it leaves is taken out after.
#include "input/input.h"
#include "machine/pc/pc.h"
#include "picture_fuzz.h"
#include "show/picture_viewer.h"

namespace {
// End and PgDn (a screen across and down), then Esc.
constexpr uint16_t VIEW_KEYS[] = {0x4F00, 0x5100, 0x011B};

void push_view_keys() {
  install_picture_viewer();
  for (uint16_t key : VIEW_KEYS) machine_push_key(key);
}

void drain_keys() {
  while (key_waiting()) read_key();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PictureFuzz target = make_picture_fuzz(".BMP", push_view_keys, drain_keys);
  return fuzz_picture(target, data, size);
}
