// The nearest entry of a palette for colours of 6 bits a component: the one
// at the least sum of squared differences, the lowest index among equals.
// The colour cube is cut into cells of 8 x 8 x 8; for a cell, only the
// entries that can be nearest to some colour in it are looked at (those no
// farther from the cell than the cell's farthest point is from the entry
// nearest to all of it), nearest to the cell first, so that a colour costs
// a few comparisons.  A cell's candidates are found only once it has been
// asked for a few colours: before, each is searched among all entries (a
// picture of few pixels and many colours asks most cells once).
#pragma once
#include <cstdint>
#include <vector>
#include "video/screen.h"

// A candidate of a cell: the entry, its colour at hand, and its least
// distance from the cell.
struct NearestCandidate {
  uint8_t r, g, b, entry;
  int32_t near;
};

struct NearestEntries {
  Palette palette{};
  std::vector<int32_t> cell_first;              // by cell: where its candidates start, -1 not yet known
  std::vector<NearestCandidate> candidates;     // each cell's, nearest to the cell first
  std::vector<int32_t> cell_count;
  std::vector<uint8_t> cell_asked;  // colours searched in full in the cell so far
};

// Starts over for a new palette; false when the tables cannot be had.
bool begin_nearest(NearestEntries& n, const Palette& palette);
// The nearest entry for the colour r, g, b (each 0-63).
uint8_t nearest_entry(NearestEntries& n, int r, int g, int b);
