// The palette file formats: a reader per kind of file, from a bounded reader
// to the colours it holds, and a writer of all 256 entries.  The readers
// trust nothing: a text line is read into a buffer of its own size, a count
// or a chunk size is checked against what the file holds, and no reader
// allocates by what a file says.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/lookup/file_reader.h"
#include "files/picture/read_result.h"
#include "video/screen.h"

constexpr int PALETTE_ENTRIES = 256;
constexpr long RAW_PALETTE_BYTES = 3 * PALETTE_ENTRIES;  // 768

// What a palette file holds: count colours (1 to 256 once read), 6-bit.
struct PaletteColours {
  uint8_t rgb[3 * PALETTE_ENTRIES] = {};
  int count = 0;
};

// The outcome of a reader: read, partial (more than 256 colours: the first
// 256 are kept) or refused (nothing is kept).
using PaletteReadFn = ReadResult (*)(FileReader& in, PaletteColours& out);
// A writer writes the 256 entries; title names the palette where the format
// has room for a name.  True when every byte was written.
using PaletteWriteFn = bool (*)(DosFile* file, const Palette& palette, const char* title);

// GIMP palette text: "GIMP Palette", optional Name: and Columns: lines,
// comments (#), then "R G B [name]" per line.
ReadResult read_gpl(FileReader& in, PaletteColours& out);
bool write_gpl(DosFile* file, const Palette& palette, const char* title);
// JASC-PAL text: "JASC-PAL", "0100", the count, then "R G B" per line.
ReadResult read_jasc_pal(FileReader& in, PaletteColours& out);
bool write_jasc_pal(DosFile* file, const Palette& palette, const char* title);
// A RIFF PAL: a "data" chunk holding a LOGPALETTE (version, count, then
// red, green, blue and flags per entry).
ReadResult read_riff_pal(FileReader& in, PaletteColours& out);
// 768 bytes of red, green, blue: 6-bit when every value is 63 or below,
// else 8-bit.
ReadResult read_raw_pal(FileReader& in, PaletteColours& out);
// A .PAL of any of the three kinds, told apart by its content.
ReadResult read_pal(FileReader& in, PaletteColours& out);
// Adobe colour table: 768 bytes of 8-bit red, green, blue, optionally
// followed by the number of colours and the transparent index (16 bits each,
// big-endian).
ReadResult read_act(FileReader& in, PaletteColours& out);
bool write_act(DosFile* file, const Palette& palette, const char* title);
// One RRGGBB per line (hexadecimal digits, an optional "#" before them).
ReadResult read_hex(FileReader& in, PaletteColours& out);
bool write_hex(DosFile* file, const Palette& palette, const char* title);

// An 8-bit component as the DAC's 6 bits, and a 6-bit one widened to 8 bits
// so that it narrows back to itself (0 gives 0, 63 gives 255).
inline uint8_t narrow_component(uint8_t v) { return static_cast<uint8_t>(v >> 2); }
inline uint8_t widen_component(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}
// Appends one colour of 8-bit components; false (nothing added) once out
// holds 256.
bool add_colour(PaletteColours& out, int r, int g, int b);
// The reason of a reader that stopped at colour 257.
ReadResult more_than_256(PaletteColours& out);
