// Bit planes to pixels through the spreading table gives, byte for byte,
// what the plain loop over every bit gives: every plane count, every width
// around the groups of eight, random bits.
#include "files/formats/planar.h"
#include <gtest/gtest.h>
#include <random>
#include <vector>

TEST(PlanarTest, TheTableGivesWhatTheLoopOverBitsGives) {
  std::mt19937 random(5);
  for (int planes = 1; planes <= 8; ++planes) {
    for (size_t width : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 37u, 320u, 641u}) {
      SCOPED_TRACE(testing::Message() << planes << " planes, " << width << " wide");
      const size_t bytes = (width + 7) / 8;
      std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(planes), std::vector<uint8_t>(bytes));
      const uint8_t* pointers[8];
      for (int p = 0; p < planes; ++p) {
        for (uint8_t& b : rows[static_cast<size_t>(p)]) b = static_cast<uint8_t>(random());
        pointers[p] = rows[static_cast<size_t>(p)].data();
      }
      std::vector<uint8_t> got(width + 8, 0xEE), want(width + 8, 0xEE);
      planes_to_pixels(pointers, planes, got.data(), width);
      for (size_t x = 0; x < width; ++x) {
        int v = 0;
        for (int p = 0; p < planes; ++p) v |= (pointers[p][x / 8] >> (7 - x % 8) & 1) << p;
        want[x] = static_cast<uint8_t>(v);
      }
      EXPECT_EQ(got, want);
    }
  }
}
