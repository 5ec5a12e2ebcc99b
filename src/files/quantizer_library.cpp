// Loading the quantizer library by its shared-object name (see
// quantizer_library.h).
#include "files/quantizer_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

// Loads the quantizer library at run time and fills the shared table of function pointers through
// which it is called. The first call of load_quantizer_library makes the one attempt; later calls
// just return the loaded flag, so a failure is reported once and lasts for the run.
QuantizerLibrary quantizer_library{};

namespace {
bool tried = false;

template <typename T>
bool find(void* library, const char* name, T& out) {
  void* address = dlsym(library, name);
  static_assert(sizeof out == sizeof address);
  // dlsym returns an object pointer; copying its bytes avoids a cast to a function pointer, and
  // needs the equal sizes asserted above.
  std::memcpy(&out, &address, sizeof out);
  return address != nullptr;
}
}  // namespace

bool load_quantizer_library() {
  if (quantizer_library.loaded || tried) return quantizer_library.loaded;
  tried = true;
  void* library = dlopen(PIXORRA_IMAGEQUANT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "pixorra: cannot load the quantizer library (a picture of many colours gets a fixed palette): %s\n",
                 dlerror());
    return false;
  }
  QuantizerLibrary q{};
  // The chain stops at the first missing symbol, so dlerror() below tells of that one.
  const bool all =
      find(library, "liq_attr_create", q.attr_create) && find(library, "liq_attr_destroy", q.attr_destroy) &&
      find(library, "liq_set_max_colors", q.set_max_colors) && find(library, "liq_set_speed", q.set_speed) &&
      find(library, "liq_image_create_rgba", q.image_create_rgba) &&
      find(library, "liq_image_add_fixed_color", q.image_add_fixed_color) &&
      find(library, "liq_image_destroy", q.image_destroy) && find(library, "liq_image_quantize", q.image_quantize) &&
      find(library, "liq_set_dithering_level", q.set_dithering_level) &&
      find(library, "liq_write_remapped_image", q.write_remapped_image) &&
      find(library, "liq_get_palette", q.get_palette) && find(library, "liq_result_destroy", q.result_destroy);
  if (!all) {
    std::fprintf(stderr, "pixorra: the quantizer library %s lacks %s\n", PIXORRA_IMAGEQUANT_LIBRARY, dlerror());
    dlclose(library);
    return false;
  }
  q.loaded = true;
  // Copied only when complete; the library stays open because these pointers lead into it.
  quantizer_library = q;
  return true;
}
