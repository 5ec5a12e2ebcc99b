// The nearest palette entry through cells of candidates, held to a search of
// all 256 entries on random palettes, on palettes of few distinct colours
// (many equal entries: the lowest index wins) and at the cube's corners.
#include <gtest/gtest.h>
#include <random>
#include "files/picture/nearest_entry.h"

namespace {
int brute_nearest(const Palette& p, int r, int g, int b) {
  int best = 0, best_distance = 1 << 30;
  for (int e = 0; e < 256; ++e) {
    const int dr = p.rgb[3 * e] - r, dg = p.rgb[3 * e + 1] - g, db = p.rgb[3 * e + 2] - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best_distance) best = e, best_distance = d;
  }
  return best;
}
}  // namespace

TEST(NearestEntry, AgreesWithASearchOfEveryEntry) {
  std::mt19937 random(7);
  struct Case {
    const char* what;
    int distinct;  // colours the palette draws its 256 entries from
  } cases[] = {{"256 random colours", 256}, {"16 colours, each 16 times", 16}, {"one colour", 1}};
  for (const Case& c : cases) {
    std::vector<uint8_t> colours;
    for (int i = 0; i < 3 * c.distinct; ++i) colours.push_back(static_cast<uint8_t>(random() % 64));
    Palette p{};
    for (int e = 0; e < 256; ++e) {
      for (int k = 0; k < 3; ++k) p.rgb[3 * e + k] = colours[3 * static_cast<size_t>(e % c.distinct) + k];
    }
    NearestEntries n;
    ASSERT_TRUE(begin_nearest(n, p));
    for (int i = 0; i < 30000; ++i) {
      const int r = static_cast<int>(random() % 64), g = static_cast<int>(random() % 64), b = static_cast<int>(random() % 64);
      ASSERT_EQ(nearest_entry(n, r, g, b), brute_nearest(p, r, g, b)) << c.what << ": " << r << "," << g << "," << b;
    }
    for (int corner = 0; corner < 8; ++corner) {
      const int r = corner & 1 ? 63 : 0, g = corner & 2 ? 63 : 0, b = corner & 4 ? 63 : 0;
      EXPECT_EQ(nearest_entry(n, r, g, b), brute_nearest(p, r, g, b)) << c.what << ": corner " << corner;
      EXPECT_EQ(nearest_entry(n, r, g, b), brute_nearest(p, r, g, b)) << c.what << ": corner " << corner << " again";
    }
  }
}
