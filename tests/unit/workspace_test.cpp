// The shared picture data: black and white search, the sine table, undo and clear.
#include "state/workspace.h"
#include <gtest/gtest.h>
#include <cstring>
#include "app/commands.h"
#include "machine/frontend/frontend.h"
#include "video/display.h"

namespace {
// Entries not listed are a uniform 20, 20, 20, so they are neither black nor brighter than a
// listed near-white; an index listed twice keeps its last colour.
Palette palette_with(std::initializer_list<std::pair<int, std::array<uint8_t, 3>>> entries) {
  Palette p;
  std::memset(p.rgb, 20, sizeof p.rgb);
  for (auto& [index, rgb] : entries) std::memcpy(p.rgb + 3 * index, rgb.data(), 3);
  return p;
}
}  // namespace

TEST(FindBlackWhite, LowestBlackAndLowestBrightest) {
  machine_start_null();
  struct Case {
    const char* what;
    Palette palette;
    // A black of -1 means the old index must survive; a white of 0 means the white result is not
    // checked.
    int black, white;
  } cases[] = {
      {"several blacks, lowest wins", palette_with({{7, {0, 0, 0}}, {3, {0, 0, 0}}, {200, {0, 0, 0}}}), 3, 0},
      {"brightest, lowest index", palette_with({{9, {63, 63, 63}}, {250, {63, 63, 63}}, {5, {63, 63, 62}}}), -1, 9},
      {"no black keeps the old index", palette_with({}), -1, 0},
  };
  for (const Case& c : cases) {
    // 77 is no case's expected index, so a value left alone can be told from one that was found.
    edit.black_index = 77;
    edit.white_index = 77;
    find_black_white(c.palette);
    EXPECT_EQ(edit.black_index, c.black < 0 ? 77 : c.black) << c.what;
    if (c.white > 0) {
      EXPECT_EQ(edit.white_index, c.white) << c.what;
    }
  }
}

TEST(SineTable, SixteenDotSixteenPerDegreeTruncated) {
  build_sine_table();
  EXPECT_EQ(workspace.sine_table[0], 0);
  EXPECT_EQ(workspace.sine_table[90], 65536);
  EXPECT_EQ(workspace.sine_table[180], 0);  // a hair off zero either way, truncated to 0
  EXPECT_EQ(workspace.sine_table[270], -65536);
  EXPECT_EQ(workspace.sine_table[30], 32768);
  EXPECT_EQ(workspace.sine_table[45], 46340);  // 46340.95 truncated toward zero
  // Truncation shows here: -46340.95 gives -46340, where rounding down would give -46341.
  EXPECT_EQ(workspace.sine_table[225], -46340);
  // The table runs past a full turn: 450 degrees reads the same as 90.
  EXPECT_EQ(workspace.sine_table[450], 65536);
}
