// pxRg through libpng's unknown-chunk interface.
#include "files/formats/png_ranges.h"
#include <cstring>
#include "files/formats/cycle_chunks.h"

namespace {
// The closing 0 is part of the entry, as libpng's chunk lists take five bytes a name; comparisons
// use only the first four.
const png_byte RANGES_NAME[5] = {'p', 'x', 'R', 'g', 0};
}  // namespace

void keep_png_ranges(png_structp png) { png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, RANGES_NAME, 1); }

void take_png_ranges(png_structp png, png_infop info) {
  png_unknown_chunkp chunks = nullptr;
  const int n = png_get_unknown_chunks(png, info, &chunks);
  for (int i = 0; i < n; ++i) {
    if (std::memcmp(chunks[i].name, RANGES_NAME, 4) != 0) continue;
    CycleRanges ranges;
    if (parse_pxrg(chunks[i].data, chunks[i].size, ranges)) {
      for (int k = 0; k < ranges.count; ++k) take_file_range(ranges.ranges[k]);
    }
    // Leaves even when parsing failed, so a later pxRg chunk is not tried in place of a bad first
    // one.
    return;
  }
}

void put_png_ranges(png_structp png, png_infop info) {
  if (file_ranges.to_write.count <= 0) return;
  static uint8_t data[PXRG_MAX_BYTES];
  png_unknown_chunk chunk = {};
  std::memcpy(chunk.name, RANGES_NAME, 5);
  chunk.data = data;
  chunk.size = format_pxrg(file_ranges.to_write, data);
  chunk.location = PNG_HAVE_PLTE;
  keep_png_ranges(png);
  // libpng copies the chunk and its data, so the static buffer can be filled again by a later
  // call.
  png_set_unknown_chunks(png, info, &chunk, 1);
}
