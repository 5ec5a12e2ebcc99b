// The nearest entry of a palette for colours of 6 bits a component: the one
// at the least sum of squared differences, the lowest index among equals.
// The colour cube is cut into cells of 8 x 8 x 8; for a cell, only the
// entries that can be nearest to some colour in it are looked at (those no
// farther from the cell than the cell's farthest point is from the entry
// nearest to all of it), and each colour's answer is kept, so a picture of
// many colours costs a few comparisons a colour.
#pragma once
#include <cstdint>
#include <vector>
#include "video/screen.h"

struct NearestEntries {
  Palette palette{};
  std::vector<uint16_t> answers;    // by 18-bit colour: entry + 1, 0 not yet known
  std::vector<int32_t> cell_first;  // by cell: where its candidates start in `candidates`, -1 not yet known
  std::vector<uint8_t> candidates;
  std::vector<int32_t> cell_count;
};

// Starts over for a new palette; false when the tables cannot be had.
bool begin_nearest(NearestEntries& n, const Palette& palette);
// The nearest entry for the colour r, g, b (each 0-63).
uint8_t nearest_entry(NearestEntries& n, int r, int g, int b);
