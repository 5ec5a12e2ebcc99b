// Fuzz target: any bytes as a palette file of every kind (.GPL, .PAL in its
// three forms, .ACT, .HEX), read from memory; a palette read must hold 1 to
// 256 colours of 6 bits.
#include <cstdint>
#include <cstdlib>
#include "files/palettes/palette_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (PaletteReadFn read : {read_gpl, read_pal, read_act, read_hex}) {
    FileReader in = make_memory_reader(data, size);
    PaletteColours out;
    const ReadResult r = read(in, out);
    if (r.status == ReadStatus::refused) continue;
    if (out.count < 1 || out.count > PALETTE_ENTRIES) std::abort();
    for (int k = 0; k < 3 * out.count; ++k) {
      if (out.rgb[k] > 63) std::abort();
    }
  }
  return 0;
}
