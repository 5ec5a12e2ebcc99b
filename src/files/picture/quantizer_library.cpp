// Loading the quantizer library by its shared-object name (see
// quantizer_library.h).
#include "files/picture/quantizer_library.h"
#include <cstdio>
#include <cstdlib>
#include "machine/host/shared_library.h"
#include "machine/pc/records.h"

PIXORRA_KEPT(QuantizerLibrary, quantizer_library){};  // loaded once, for the whole run

namespace {
PIXORRA_KEPT(bool, tried) = false;
}  // namespace

bool load_quantizer_library() {
  if (quantizer_library.loaded || tried) return quantizer_library.loaded;
  tried = true;
  // The palette is made from a sample of a few thousand pixels, too little
  // for the library's OpenMP threads to win back what starting and waking
  // them costs; without this they would also spin between its parallel
  // loops, taking every core.  (Either can still be set by the user.)
  setenv("OMP_NUM_THREADS", "1", 0);
  setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
  const char* error = nullptr;
  void* library = open_shared_library(PIXORRA_IMAGEQUANT_LIBRARY, &error);
  if (library == nullptr) {
    std::fprintf(stderr, "pixorra: cannot load the quantizer library: %s\n", error);
    return false;
  }
  QuantizerLibrary q{};
  const bool all =
      find_symbol(library, "liq_attr_create", q.attr_create) && find_symbol(library, "liq_attr_destroy", q.attr_destroy) &&
      find_symbol(library, "liq_set_max_colors", q.set_max_colors) && find_symbol(library, "liq_set_speed", q.set_speed) &&
      find_symbol(library, "liq_image_create_rgba", q.image_create_rgba) &&
      find_symbol(library, "liq_image_add_fixed_color", q.image_add_fixed_color) &&
      find_symbol(library, "liq_image_destroy", q.image_destroy) && find_symbol(library, "liq_image_quantize", q.image_quantize) &&
      find_symbol(library, "liq_set_dithering_level", q.set_dithering_level) &&
      find_symbol(library, "liq_write_remapped_image", q.write_remapped_image) &&
      find_symbol(library, "liq_get_palette", q.get_palette) && find_symbol(library, "liq_result_destroy", q.result_destroy) &&
      find_symbol(library, "liq_histogram_create", q.histogram_create) &&
      find_symbol(library, "liq_histogram_add_image", q.histogram_add_image) &&
      find_symbol(library, "liq_histogram_add_fixed_color", q.histogram_add_fixed_color) &&
      find_symbol(library, "liq_histogram_quantize", q.histogram_quantize) &&
      find_symbol(library, "liq_histogram_destroy", q.histogram_destroy);
  if (!all) {
    std::fprintf(stderr, "pixorra: the quantizer library %s lacks %s\n", PIXORRA_IMAGEQUANT_LIBRARY, shared_library_error());
    close_shared_library(library);
    return false;
  }
  q.loaded = true;
  quantizer_library = q;
  return true;
}
