// The nearest palette entry through cells of candidates (see nearest_entry.h).
#include "files/picture/nearest_entry.h"
#include <algorithm>
#include <climits>
#include <new>

namespace {
constexpr int CELL = 8;                // colours a cell spans on each axis
constexpr int CELLS = 64 / CELL;       // cells on each axis
constexpr int CELL_COUNT = CELLS * CELLS * CELLS;

int square(int v) { return v * v; }

// The least and the greatest squared distance of value v from [low, high].
int least(int v, int low, int high) { return v < low ? square(low - v) : v > high ? square(v - high) : 0; }
int greatest(int v, int low, int high) { return std::max(square(v - low), square(v - high)); }

// The candidates of cell k into the pool.
void find_candidates(NearestEntries& n, int k) {
  const int low[3] = {k / (CELLS * CELLS) * CELL, k / CELLS % CELLS * CELL, k % CELLS * CELL};
  int near[256], far[256];
  int best_far = INT_MAX;
  for (int e = 0; e < 256; ++e) {
    near[e] = far[e] = 0;
    for (int c = 0; c < 3; ++c) {
      const int v = n.palette.rgb[3 * e + c];
      near[e] += least(v, low[c], low[c] + CELL - 1);
      far[e] += greatest(v, low[c], low[c] + CELL - 1);
    }
    best_far = std::min(best_far, far[e]);
  }
  // Nearest to the cell first, so that a search can stop at the first
  // candidate that cannot beat the best found.
  const int32_t first = static_cast<int32_t>(n.candidates.size());
  for (int e = 0; e < 256; ++e) {
    if (near[e] <= best_far) n.candidates.push_back(static_cast<uint8_t>(e));
  }
  std::stable_sort(n.candidates.begin() + first, n.candidates.end(),
                   [&](uint8_t a, uint8_t b) { return near[a] < near[b]; });
  for (int32_t i = first; i < static_cast<int32_t>(n.candidates.size()); ++i) {
    n.candidate_near.push_back(near[n.candidates[static_cast<size_t>(i)]]);
  }
  n.cell_first[k] = first;
  n.cell_count[k] = static_cast<int32_t>(n.candidates.size()) - first;
}
}  // namespace

bool begin_nearest(NearestEntries& n, const Palette& palette) {
  try {
    n.palette = palette;
    n.cell_first.assign(CELL_COUNT, -1);
    n.cell_count.assign(CELL_COUNT, 0);
    n.candidates.clear();
    n.candidates.reserve(CELL_COUNT * 256);  // every cell at its most: never moved once filling starts
    n.candidate_near.clear();
    n.candidate_near.reserve(CELL_COUNT * 256);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

uint8_t nearest_entry(NearestEntries& n, int r, int g, int b) {
  const int k = (r / CELL * CELLS + g / CELL) * CELLS + b / CELL;
  if (n.cell_first[k] < 0) find_candidates(n, k);
  const uint8_t* candidate = n.candidates.data() + n.cell_first[k];
  const int* near = n.candidate_near.data() + n.cell_first[k];
  int best = 256, best_distance = INT_MAX;
  for (int i = 0; i < n.cell_count[k] && near[i] <= best_distance; ++i) {
    const uint8_t* e = n.palette.rgb + 3 * candidate[i];
    const int d = square(e[0] - r) + square(e[1] - g) + square(e[2] - b);
    if (d < best_distance || (d == best_distance && candidate[i] < best)) best = candidate[i], best_distance = d;
  }
  return static_cast<uint8_t>(best);
}
