// Palette files in and out: the format chosen by the name's extension (in
// any case; a .PAL by its content too), read through the file lookup and
// written to a temporary of its own beside the target that then replaces it.
#pragma once
#include <cstddef>
#include "files/palettes/palette_formats.h"

struct PaletteFormatRow {
  const char* extension;  // ".GPL"
  PaletteReadFn read;
  PaletteWriteFn write;
};
// The row of the name's extension; nullptr when it names no palette file.
const PaletteFormatRow* find_palette_format(const char* name);
// The file selector's pattern of every palette file.
constexpr char PALETTE_PATTERN[] = "*.GPL;*.PAL;*.ACT;*.HEX";

struct PaletteLoad {
  ReadResult result;
  int count = 0;  // entries 0 .. count - 1 were set
};
// Reads the palette file and sets entries 0 .. n - 1 of palette from its n
// colours (at most 256), leaving the others; a refusal leaves the palette
// as it was.  Anything but a clean read gives one line on standard error,
// "pixorra: FILE: reason".
PaletteLoad load_palette_file(const char* name, Palette& palette);
// Writes all 256 entries in the name's format (a .PAL as JASC-PAL); true
// when the file is in place.  Otherwise nothing is changed and reason (of
// `size` bytes) says why, also on standard error.
bool save_palette_file(const char* name, const Palette& palette, char* reason, size_t size);
