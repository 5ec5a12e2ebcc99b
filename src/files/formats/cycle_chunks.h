// The colour-cycling ranges a picture file carries: the CRNG and CCRT chunks
// of IFF pictures, and the program's own private PNG chunk "pxRg".  Each
// parser reads only the bytes it is given and takes nothing it cannot use.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/lookup/file_reader.h"
#include "state/cycling.h"

// What passes between a load or save and the readers and writers.
struct FileRanges {
  CycleRanges read;      // the ranges of the picture read last
  bool found;            // it had any (read_picture clears it before reading)
  CycleRanges to_write;  // put into the next PNG written (count 0: none)
};
extern FileRanges file_ranges;

// Forgets the ranges of the picture read before.
void begin_file_ranges();
// Adds a range of the file being read (beyond MAX_CYCLE_RANGES they are dropped).
void take_file_range(const CycleRange& range);

// CRNG (8 bytes: pad, rate, flags with bit 0 active and bit 1 reverse, low,
// high) and CCRT (14 bytes: direction 1 forward / -1 backward / 0 still,
// start, end, seconds and microseconds between steps).  false for too few
// bytes or a range of one entry.
bool parse_crng(const uint8_t* data, size_t n, CycleRange& range);
bool parse_ccrt(const uint8_t* data, size_t n, CycleRange& range);
// Every CRNG and CCRT chunk of the IFF file in `in` (positioned anywhere),
// in file order, through take_file_range.
void read_iff_ranges(FileReader& in);

// pxRg: a version byte (1), the number of ranges (at most 16), then per
// range first, last, the rate (2 bytes, big-endian), the direction (0
// forward, 1 backward, 2 ping-pong) and flags (bit 0 active).
constexpr char PNG_RANGES_CHUNK[] = "pxRg";
constexpr size_t PXRG_MAX_BYTES = 2 + 6 * MAX_CYCLE_RANGES;
bool parse_pxrg(const uint8_t* data, size_t n, CycleRanges& ranges);
// The chunk's data for `ranges` into out (PXRG_MAX_BYTES); the byte count.
size_t format_pxrg(const CycleRanges& ranges, uint8_t* out);
