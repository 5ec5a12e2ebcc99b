// The quantizer library (libimagequant), loaded the first time a picture of
// more than 255 colours needs it rather than with the program: it brings the
// OpenMP run-time with it, and a run that loads no such picture should not
// wait for the dynamic linker to resolve them.  The functions used, found by
// name.
#pragma once
#include <libimagequant.h>

struct QuantizerLibrary {
  bool loaded;
  decltype(&liq_attr_create) attr_create;
  decltype(&liq_attr_destroy) attr_destroy;
  decltype(&liq_set_max_colors) set_max_colors;
  decltype(&liq_set_speed) set_speed;
  decltype(&liq_image_create_rgba) image_create_rgba;
  decltype(&liq_image_add_fixed_color) image_add_fixed_color;
  decltype(&liq_image_destroy) image_destroy;
  decltype(&liq_image_quantize) image_quantize;
  decltype(&liq_set_dithering_level) set_dithering_level;
  decltype(&liq_write_remapped_image) write_remapped_image;
  decltype(&liq_get_palette) get_palette;
  decltype(&liq_result_destroy) result_destroy;
  decltype(&liq_histogram_create) histogram_create;
  decltype(&liq_histogram_add_image) histogram_add_image;
  decltype(&liq_histogram_add_fixed_color) histogram_add_fixed_color;
  decltype(&liq_histogram_quantize) histogram_quantize;
  decltype(&liq_histogram_destroy) histogram_destroy;
};

extern QuantizerLibrary quantizer_library;

// Loads the library once; false (with one line on standard error, the first
// time) when it or one of the names it must have is missing.
bool load_quantizer_library();
