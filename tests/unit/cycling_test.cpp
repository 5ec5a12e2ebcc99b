// Colour cycling: a range turned forward, backward and ping-pong after N
// steps, the rate's steps in time, the shown palette moving while the
// slot's stays, one upload a step, the ranges of IFF pictures written by
// netpbm with CRNG and CCRT chunks added, pxRg through a PNG written and
// read back, damaged chunks, and the session's text of ranges.
#include "state/cycling.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "app/commands.h"
#include "app/session/session_cycles.h"
#include "files/formats/cycle_chunks.h"
#include "input/input.h"
#include "machine/pc/pc.h"
#include "paint/cycle_show.h"
#include "picture_file_fixture.h"
#include "video/display.h"

namespace {
using CyclingFileTest = PictureFileTest;
const std::string FIXTURES = std::string(PIXORRA_SOURCE_DIR) + "/tests/fixtures/pictures/";

bool same_range(const CycleRange& a, const CycleRange& b) {
  return a.first == b.first && a.last == b.last && a.rate == b.rate && a.direction == b.direction &&
         a.active == b.active;
}

// Entry i is (i, 0, 63 - i / 4).
Palette numbered() {
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    p.rgb[3 * i] = static_cast<uint8_t>(i & 63);
    p.rgb[3 * i + 1] = static_cast<uint8_t>(i >> 6);
    p.rgb[3 * i + 2] = static_cast<uint8_t>(63 - i / 4);
  }
  return p;
}

// Which stored entry each entry of first ... last shows (every colour of
// numbered() is different).
std::vector<int> shown_entries(const Palette& shown, const Palette& stored, int first, int last) {
  std::vector<int> out;
  for (int j = first; j <= last; ++j) {
    for (int i = 0; i < 256; ++i) {
      if (std::memcmp(shown.rgb + 3 * j, stored.rgb + 3 * i, 3) == 0) out.push_back(i);
    }
  }
  return out;
}

struct RotationCase {
  CycleDirection direction;
  int steps;
  std::vector<int> shows;  // the stored entry at 2, 3, 4, 5
};

TEST(CyclingTest, RangeTurnsByItsStepsInItsDirection) {
  const RotationCase cases[] = {
      {CycleDirection::forward, 0, {2, 3, 4, 5}},   {CycleDirection::forward, 1, {5, 2, 3, 4}},
      {CycleDirection::forward, 3, {3, 4, 5, 2}},   {CycleDirection::forward, 4, {2, 3, 4, 5}},
      {CycleDirection::forward, 9, {5, 2, 3, 4}},   {CycleDirection::backward, 1, {3, 4, 5, 2}},
      {CycleDirection::backward, 6, {4, 5, 2, 3}},  {CycleDirection::ping_pong, 1, {5, 2, 3, 4}},
      {CycleDirection::ping_pong, 3, {3, 4, 5, 2}}, {CycleDirection::ping_pong, 4, {4, 5, 2, 3}},
      {CycleDirection::ping_pong, 5, {5, 2, 3, 4}}, {CycleDirection::ping_pong, 6, {2, 3, 4, 5}},
      {CycleDirection::ping_pong, 7, {5, 2, 3, 4}},
  };
  const Palette stored = numbered();
  for (const RotationCase& c : cases) {
    CycleRanges ranges;
    // 60 ticks a second at rate 16384 (60 steps a second): one step a tick.
    add_range(ranges, make_range(5, 2, CYCLE_RATE_UNIT, c.direction));
    Palette shown;
    cycle_palette(stored, ranges, c.steps, 60, shown);
    EXPECT_EQ(shown_entries(shown, stored, 2, 5), c.shows)
        << "direction " << static_cast<int>(c.direction) << ", " << c.steps << " steps";
    EXPECT_EQ(std::memcmp(shown.rgb, stored.rgb, 6), 0);
    EXPECT_EQ(std::memcmp(shown.rgb + 18, stored.rgb + 18, 768 - 18), 0);
  }
}

TEST(CyclingTest, InactiveAndStillRangesDoNotMoveAndALaterRangeWins) {
  const Palette stored = numbered();
  CycleRanges ranges;
  add_range(ranges, make_range(10, 20, CYCLE_RATE_UNIT, CycleDirection::forward, false));
  add_range(ranges, make_range(30, 40, 0, CycleDirection::forward));
  add_range(ranges, make_range(0, 7, CYCLE_RATE_UNIT, CycleDirection::forward));
  add_range(ranges, make_range(4, 7, CYCLE_RATE_UNIT, CycleDirection::backward));
  Palette shown;
  cycle_palette(stored, ranges, 1, 60, shown);
  EXPECT_EQ(std::memcmp(shown.rgb + 30, stored.rgb + 30, 3 * 31), 0);
  EXPECT_EQ(shown_entries(shown, stored, 0, 3), (std::vector<int>{7, 0, 1, 2}));
  EXPECT_EQ(shown_entries(shown, stored, 4, 7), (std::vector<int>{5, 6, 7, 4}));
}

TEST(CyclingTest, RatesInStepsAndTicks) {
  EXPECT_EQ(cycle_rate_of_steps(8), DEFAULT_CYCLE_RATE);
  EXPECT_EQ(cycle_rate_of_steps(60), 16384);
  EXPECT_EQ(cycle_rate_of_steps(1e9), MAX_CYCLE_RATE);
  EXPECT_EQ(default_ranges().ranges[0].rate, DEFAULT_CYCLE_RATE);
  // One second of the 91 Hz timer, give or take a tick: the rate's steps.
  for (int ticks : {90, 91, 92}) {
    EXPECT_EQ(cycle_steps(DEFAULT_CYCLE_RATE, ticks, TIMER_RATE), 8) << ticks;
    EXPECT_EQ(cycle_steps(8192, ticks, TIMER_RATE), 30) << ticks;
  }
  EXPECT_EQ(cycle_steps(0, 1000, TIMER_RATE), 0);
  // The next step's tick: the first tick with one step more.
  for (int rate : {1, 1365, 2185, 8192, 16384, 65535}) {
    for (int64_t t : {0, 1, 5, 90, 1000}) {
      const int64_t next = next_cycle_tick(rate, t, TIMER_RATE);
      ASSERT_GT(next, t);
      EXPECT_GT(cycle_steps(rate, next, TIMER_RATE), cycle_steps(rate, t, TIMER_RATE)) << rate << " " << t;
      EXPECT_EQ(cycle_steps(rate, next - 1, TIMER_RATE), cycle_steps(rate, t, TIMER_RATE)) << rate << " " << t;
    }
  }
}

// The display's palette moves, one upload a step; the slot's never does,
// and stopping puts it back on the display.
TEST(CyclingTest, ShownPaletteMovesStoredStaysOneUploadAStep) {
  PictureSlot& slot = current_picture();
  slot.palette = numbered();
  const Palette stored = slot.palette;
  current_ranges() = CycleRanges{};
  add_range(current_ranges(), make_range(0, 31, DEFAULT_CYCLE_RATE, CycleDirection::forward));
  set_palette(stored);
  set_cycling(true, nullptr);
  input.tick_count += TIMER_RATE;  // one second
  cycle_frame();
  Palette dac;
  read_palette(dac);
  EXPECT_EQ(shown_entries(dac, stored, 8, 9), (std::vector<int>{0, 1}));
  EXPECT_EQ(std::memcmp(slot.palette.rgb, stored.rgb, sizeof stored.rgb), 0);
  EXPECT_NE(machine.lines.alarm_tick.load(), 0u);
  const uint32_t uploads = machine.dac_version;
  cycle_frame();
  input.tick_count += 1;  // no step yet
  cycle_frame();
  EXPECT_EQ(machine.dac_version, uploads);
  set_cycling(false, &slot.palette);
  read_palette(dac);
  EXPECT_EQ(std::memcmp(dac.rgb, stored.rgb, sizeof stored.rgb), 0);
  EXPECT_EQ(machine.lines.alarm_tick.load(), 0u);
}

TEST_F(CyclingFileTest, CrngAndCcrtFromNetpbmIlbm) {
  std::vector<uint8_t> pixels(PICTURE_BYTES);
  Palette palette{};
  std::string crng = FIXTURES + "ilbm_crng_netpbm.iff";
  ASSERT_TRUE(load_picture(crng.data(), pixels.data(), palette));
  ASSERT_TRUE(file_ranges.found);
  // CRNG 0-0 has one entry and is left out.
  ASSERT_EQ(file_ranges.read.count, 2);
  EXPECT_TRUE(same_range(file_ranges.read.ranges[0], make_range(1, 6, 4096, CycleDirection::forward, true)));
  EXPECT_TRUE(same_range(file_ranges.read.ranges[1], make_range(8, 12, 16384, CycleDirection::backward, true)));
  take_loaded_ranges(2);
  EXPECT_EQ(cycling.slots[2].count, 2);

  std::string ccrt = FIXTURES + "ilbm_ccrt_netpbm.iff";
  ASSERT_TRUE(load_picture(ccrt.data(), pixels.data(), palette));
  ASSERT_EQ(file_ranges.read.count, 1);
  // 0.1 s a step: 10 steps a second.
  EXPECT_TRUE(same_range(file_ranges.read.ranges[0], make_range(2, 9, 2731, CycleDirection::forward, true)));

  // Without ranges the slot takes the default one.
  std::string plain = FIXTURES + "ilbm_p3_c1_netpbm.iff";
  ASSERT_TRUE(load_picture(plain.data(), pixels.data(), palette));
  EXPECT_FALSE(file_ranges.found);
  edit.rainbow_first = 3;
  edit.rainbow_last = 17;
  take_loaded_ranges(2);
  ASSERT_EQ(cycling.slots[2].count, 1);
  EXPECT_TRUE(same_range(cycling.slots[2].ranges[0], make_range(3, 17, DEFAULT_CYCLE_RATE, CycleDirection::forward)));
}

TEST_F(CyclingFileTest, PngKeepsTheRangesInPxRg) {
  set_geometry(640, 480);
  std::vector<uint8_t> pixels(PICTURE_BYTES, 7);
  const Palette palette = numbered();
  CycleRanges ranges;
  add_range(ranges, make_range(0, 31, 2185, CycleDirection::forward));
  add_range(ranges, make_range(40, 47, 65535, CycleDirection::ping_pong));
  add_range(ranges, make_range(200, 255, 1, CycleDirection::backward, false));
  file_ranges.to_write = ranges;
  save("CYCLES.PNG", pixels.data(), palette);
  file_ranges.to_write = CycleRanges{};
  save("PLAIN.PNG", pixels.data(), palette);

  Palette read{};
  ASSERT_TRUE(load("CYCLES.PNG", pixels.data(), read));
  ASSERT_TRUE(file_ranges.found);
  ASSERT_EQ(file_ranges.read.count, 3);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_range(file_ranges.read.ranges[k], ranges.ranges[k])) << k;
  ASSERT_TRUE(load("PLAIN.PNG", pixels.data(), read));
  EXPECT_FALSE(file_ranges.found);
}

TEST(CyclingTest, DamagedChunksGiveNoRange) {
  CycleRange range;
  const uint8_t crng[8] = {0, 0, 0x10, 0, 0, 1, 5, 9};
  EXPECT_TRUE(parse_crng(crng, 8, range));
  EXPECT_FALSE(parse_crng(crng, 7, range));
  const uint8_t one_entry[8] = {0, 0, 0x10, 0, 0, 1, 9, 9};
  EXPECT_FALSE(parse_crng(one_entry, 8, range));
  // A CCRT with a negative time between steps never moves.
  const uint8_t ccrt[14] = {0xFF, 0xFF, 2, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(parse_ccrt(ccrt, 14, range));
  EXPECT_FALSE(range.active);
  EXPECT_FALSE(parse_ccrt(ccrt, 13, range));

  CycleRanges ranges;
  const std::vector<std::vector<uint8_t>> bad_pxrg = {
      {}, {1}, {2, 0}, {1, 17}, {1, 2, 0, 5, 0, 8, 0, 1}, {1, 1, 0, 5, 0, 8, 0},
  };
  for (const auto& b : bad_pxrg) EXPECT_FALSE(parse_pxrg(b.data(), b.size(), ranges)) << b.size();
  const std::vector<uint8_t> odd_direction = {1, 1, 9, 5, 0, 8, 7, 1};
  ASSERT_TRUE(parse_pxrg(odd_direction.data(), odd_direction.size(), ranges));
  EXPECT_TRUE(same_range(ranges.ranges[0], make_range(5, 9, 8, CycleDirection::forward, true)));

  // An IFF whose CRNG claims more bytes than there are, and a chunk length
  // far past the end: the walk stops, nothing is read outside the bytes.
  std::vector<uint8_t> iff = {'F', 'O', 'R', 'M', 0, 0, 0, 40, 'I', 'L', 'B', 'M',
                              'C', 'R', 'N', 'G', 0, 0, 0, 8, 0, 0, 0x10, 0, 0, 1, 5, 9,
                              'C', 'R', 'N', 'G', 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0x10, 0};
  begin_file_ranges();
  FileReader in = make_memory_reader(iff.data(), iff.size());
  read_iff_ranges(in);
  ASSERT_EQ(file_ranges.read.count, 1);
  EXPECT_TRUE(same_range(file_ranges.read.ranges[0], make_range(5, 9, 4096, CycleDirection::forward, true)));
}

TEST(CyclingTest, SessionTextKeepsTheRanges) {
  Cycling c;
  add_range(c.slots[0], make_range(0, 31, 2185, CycleDirection::forward));
  add_range(c.slots[0], make_range(8, 12, 16384, CycleDirection::ping_pong, false));
  c.slots[2] = CycleRanges{};
  add_range(c.slots[3], make_range(100, 110, 1, CycleDirection::backward));
  c.slots[4].count = 0;
  const std::string text = format_session_cycles(c);
  SessionCycles read;
  ASSERT_TRUE(parse_session_cycles(text.data(), text.size(), read));
  for (int i = 0; i < SLOT_COUNT; ++i) {
    EXPECT_TRUE(read.listed[i]) << i;
    ASSERT_EQ(read.ranges[i].count, c.slots[i].count) << i;
    for (int k = 0; k < c.slots[i].count; ++k) EXPECT_TRUE(same_range(read.ranges[i].ranges[k], c.slots[i].ranges[k]));
  }
  // Lines that do not fit are skipped; the heading is required.
  const std::string damaged =
      "PIXORRA CYCLES 1\nRANGE 6 0 31 2185 FORWARD ON\nRANGE 1 0 256 2185 FORWARD ON\n"
      "RANGE 1 0 31 65536 FORWARD ON\nRANGE 1 0 31 2185 SIDEWAYS ON\nRANGE 1 0 31 2185 FORWARD\n"
      "RANGE 2 3 4 5 BACKWARD OFF\n";
  ASSERT_TRUE(parse_session_cycles(damaged.data(), damaged.size(), read));
  EXPECT_FALSE(read.listed[0]);
  ASSERT_EQ(read.ranges[1].count, 1);
  EXPECT_TRUE(same_range(read.ranges[1].ranges[0], make_range(3, 4, 5, CycleDirection::backward, false)));
  const std::string no_heading = "RANGE 1 0 31 2185 FORWARD ON\n";
  EXPECT_FALSE(parse_session_cycles(no_heading.data(), no_heading.size(), read));
}
}  // namespace
