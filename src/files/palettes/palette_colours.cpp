// The colours a palette reader collects, narrowed to the DAC's 6 bits.
#include "files/palettes/palette_formats.h"

bool add_colour(PaletteColours& out, int r, int g, int b) {
  if (out.count >= PALETTE_ENTRIES) return false;
  uint8_t* c = out.rgb + 3 * out.count++;
  c[0] = narrow_component(static_cast<uint8_t>(r));
  c[1] = narrow_component(static_cast<uint8_t>(g));
  c[2] = narrow_component(static_cast<uint8_t>(b));
  return true;
}

ReadResult more_than_256(PaletteColours& out) {
  out.count = PALETTE_ENTRIES;
  return partial("over 256 colours: the first 256 taken");
}
