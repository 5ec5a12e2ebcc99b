// The nearest palette entry through cells of candidates (see nearest_entry.h).
#include "files/picture/nearest_entry.h"
#include <algorithm>
#include <climits>
#include <new>

namespace {
constexpr int CELL = 8;                // colours a cell spans on each axis
constexpr int CELLS = 64 / CELL;       // cells on each axis
constexpr int CELL_COUNT = CELLS * CELLS * CELLS;
constexpr int ASKED_BEFORE_CANDIDATES = 4;

int square(int v) { return v * v; }

// The least and the greatest squared distance of value v from [low, high].
int least(int v, int low, int high) { return v < low ? square(low - v) : v > high ? square(v - high) : 0; }
int greatest(int v, int low, int high) { return std::max(square(v - low), square(v - high)); }

// The candidates of cell k into the pool.
void find_candidates(NearestEntries& n, int k) {
  const int low[3] = {k / (CELLS * CELLS) * CELL, k / CELLS % CELLS * CELL, k % CELLS * CELL};
  // The least and greatest squared distance of every value from the cell
  // on each axis, so that an entry's are three sums.
  int least_of[3][64], greatest_of[3][64];
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 64; ++v) {
      least_of[c][v] = least(v, low[c], low[c] + CELL - 1);
      greatest_of[c][v] = greatest(v, low[c], low[c] + CELL - 1);
    }
  }
  int near[256], far[256];
  int best_far = INT_MAX;
  for (int e = 0; e < 256; ++e) {
    const uint8_t* v = n.palette.rgb + 3 * e;  // 6-bit values (& 63 keeps any other inside the tables)
    near[e] = least_of[0][v[0] & 63] + least_of[1][v[1] & 63] + least_of[2][v[2] & 63];
    far[e] = greatest_of[0][v[0] & 63] + greatest_of[1][v[1] & 63] + greatest_of[2][v[2] & 63];
    best_far = std::min(best_far, far[e]);
  }
  // Nearest to the cell first, so that a search can stop at the first
  // candidate that cannot beat the best found.
  const int32_t first = static_cast<int32_t>(n.candidates.size());
  for (int e = 0; e < 256; ++e) {
    if (near[e] > best_far) continue;
    const uint8_t* v = n.palette.rgb + 3 * e;
    n.candidates.push_back({v[0], v[1], v[2], static_cast<uint8_t>(e), near[e]});
  }
  std::stable_sort(n.candidates.begin() + first, n.candidates.end(),
                   [](const NearestCandidate& a, const NearestCandidate& b) { return a.near < b.near; });
  n.cell_first[k] = first;
  n.cell_count[k] = static_cast<int32_t>(n.candidates.size()) - first;
}
}  // namespace

bool begin_nearest(NearestEntries& n, const Palette& palette) {
  try {
    n.palette = palette;
    n.cell_first.assign(CELL_COUNT, -1);
    n.cell_count.assign(CELL_COUNT, 0);
    n.cell_asked.assign(CELL_COUNT, 0);
    n.candidates.clear();
    n.candidates.reserve(CELL_COUNT * 256);  // every cell at its most: never moved once filling starts
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

uint8_t nearest_entry(NearestEntries& n, int r, int g, int b) {
  const int k = (r / CELL * CELLS + g / CELL) * CELLS + b / CELL;
  if (n.cell_first[k] < 0 && n.cell_asked[k] < ASKED_BEFORE_CANDIDATES) {
    ++n.cell_asked[k];
    int best = 0, best_distance = INT_MAX;
    for (int e = 0; e < 256; ++e) {
      const uint8_t* c = n.palette.rgb + 3 * e;
      const int d = square(c[0] - r) + square(c[1] - g) + square(c[2] - b);
      if (d < best_distance) best = e, best_distance = d;
    }
    return static_cast<uint8_t>(best);
  }
  if (n.cell_first[k] < 0) find_candidates(n, k);
  const NearestCandidate* candidate = n.candidates.data() + n.cell_first[k];
  const NearestCandidate* const end = candidate + n.cell_count[k];
  int best = 256, best_distance = INT_MAX;
  for (; candidate != end && candidate->near <= best_distance; ++candidate) {
    const int d = square(candidate->r - r) + square(candidate->g - g) + square(candidate->b - b);
    if (d < best_distance || (d == best_distance && candidate->entry < best)) best = candidate->entry, best_distance = d;
  }
  return static_cast<uint8_t>(best);
}
