// The slots' undo history: the changed rectangle and its packed delta, steps
// back and forward one by one, a new step dropping the steps ahead, palette
// steps, slots kept apart, changes not yet stepped, the memory limit, and
// steps across the display switch.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "app/commands.h"
#include "history/history.h"
#include "program_fixture.h"

namespace {
// The same seed gives the same bytes in every run, and different seeds give pictures that differ
// nearly everywhere. Such bytes have no runs to pack, which the size checks below depend on.
std::vector<uint8_t> noise(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}
}  // namespace

// Width and height count both end pixels: changes at x 3 and 40, y 2 and 11, give 38 x 10. Bytes
// 319 and 320 are neighbours in memory but lie at opposite ends of two rows, so their rectangle is
// the full width.
TEST(ChangedRect, TheSmallestRectangleHoldingEveryDifference) {
  constexpr int W = 64, H = 16;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // (x, y)
    int x, y, width, height;
  } cases[] = {
      {"nothing changed", {}, 0, 0, 0, 0},
      {"one pixel", {{5, 7}}, 5, 7, 1, 1},
      {"the first and the last byte", {{0, 0}, {W - 1, H - 1}}, 0, 0, W, H},
      {"two pixels far apart", {{40, 2}, {3, 11}}, 3, 2, 38, 10},
      {"a row's last and the next row's first", {{W - 1, 4}, {0, 5}}, 0, 4, W, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> a(W * H, 9), b = a;
    // Flipping a bit changes the byte whatever it held, so each listed pixel is sure to differ.
    for (auto [x, y] : c.changed) b[y * W + x] ^= 0x40;
    const DeltaRect r = changed_rect(a.data(), b.data(), a.size(), W);
    EXPECT_EQ(r.width, c.width) << c.what;
    if (c.width == 0) continue;
    EXPECT_EQ(r.x, c.x) << c.what;
    EXPECT_EQ(r.y, c.y) << c.what;
    EXPECT_EQ(r.height, c.height) << c.what;
  }
}

TEST(Delta, GoesForwardOnceAndBackTwicePackedOrNot) {
  constexpr int W = 320, H = 200;
  const std::vector<uint8_t> before = noise(W * H, 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> after;
    bool packed;
  } cases[] = {
      {"a diagonal line packs: its rectangle is mostly unchanged", before, true},
      {"noise over everything is kept as it is", noise(W * H, 2), false},
  };
  // The line runs from (10, 20) to (308, 169), a rectangle of 299 x 150 = 44850 bytes of which
  // only 150 differ. Packed, it has to stay under 4485.
  for (int i = 0; i < 150; ++i) cases[0].after[(20 + i) * W + 10 + 2 * i] ^= 0x11;
  for (const Case& c : cases) {
    const DeltaRect r = changed_rect(before.data(), c.after.data(), before.size(), W);
    // Sized from this delta's own rectangle and used for both making and applying it; a larger
    // rectangle would need a larger buffer.
    std::vector<uint8_t> scratch(delta_scratch_bytes(r.bytes()));
    const Delta d = make_delta(before.data(), c.after.data(), r, scratch.data());
    EXPECT_EQ(d.packed, c.packed) << c.what;
    if (c.packed) {
      EXPECT_LT(d.data.size(), r.bytes() / 10) << c.what;
    }
    std::vector<uint8_t> a = before, b = before;
    // One call can bring several buffers along. Both must hold the same state beforehand, as the
    // delta records only the difference between two states.
    uint8_t* both[] = {a.data(), b.data()};
    apply_delta(d, both, 2, scratch.data());
    EXPECT_EQ(a, c.after) << c.what;
    EXPECT_EQ(b, c.after) << c.what;
    // The same delta serves both directions, so nothing tells it which way to go: the caller has
    // to know which side of the step the buffer is on. With a count of 1 only `a` goes back.
    apply_delta(d, both, 1, scratch.data());
    EXPECT_EQ(a, before) << c.what << ": applied again it goes back";
  }
}

// The helpers act on the current slot unless given another, as history_step() does, so a test
// changes workspace.current_slot before drawing elsewhere.
class HistoryTest : public HistoryProgramTest {
 protected:
  static uint8_t* pixels(int slot = -1) {
    return workspace.slots[slot < 0 ? workspace.current_slot : slot].pixels;
  }
  // A horizontal stroke of colour c on row y of the current slot, committed.
  static void stroke(int y, uint8_t c) {
    // The row length is read at each call, so a stroke made after a display switch lands on the
    // right row of the new layout.
    std::memset(pixels() + y * screen.work_width + 20, c, 200);
    history_step();
  }
  static std::vector<uint8_t> picture(int slot = -1) {
    return std::vector<uint8_t>(pixels(slot), pixels(slot) + PICTURE_BYTES);
  }
};

TEST_F(HistoryTest, ThreeStrokesGoBackOneByOneAndForwardAgain) {
  // states[i] is the picture after i strokes, with the untouched start at 0, so going back from
  // three strokes compares with 2, 1 and 0.
  std::vector<std::vector<uint8_t>> states = {picture()};
  for (int i = 0; i < 3; ++i) {
    stroke(10 + 20 * i, static_cast<uint8_t>(5 + i));
    states.push_back(picture());
  }
  for (int i = 2; i >= 0; --i) {
    EXPECT_TRUE(history_back());
    EXPECT_EQ(picture(), states[i]) << "back to state " << i;
  }
  EXPECT_FALSE(history_back()) << "nothing before the start";
  EXPECT_EQ(picture(), states[0]);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(history_forward());
    EXPECT_EQ(picture(), states[i]) << "forward to state " << i;
  }
  EXPECT_FALSE(history_forward()) << "nothing after the last";
}

TEST_F(HistoryTest, ANewStepAfterGoingBackDropsTheStepsAhead) {
  stroke(10, 5);
  const std::vector<uint8_t> one = picture();
  stroke(30, 6);
  stroke(50, 7);
  EXPECT_TRUE(history_back());
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), one);
  stroke(70, 8);
  const std::vector<uint8_t> other = picture();
  EXPECT_FALSE(history_forward()) << "the two steps ahead are gone";
  EXPECT_EQ(picture(), other);
  // One step was left behind the position after going back twice; the two ahead were dropped and
  // the new one added, which makes two.
  EXPECT_EQ(history.slots[0].steps.size(), 2u);
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), one);
}

TEST_F(HistoryTest, ChangesNotYetSteppedBecomeAStepFirst) {
  stroke(10, 5);
  const std::vector<uint8_t> one = picture();
  // Going back first makes this a step and then undoes that step, so a single call removes the
  // pending change and leaves the stroke alone. Forward can then bring it back.
  std::memset(pixels() + 100 * screen.work_width, 9, 50);  // not stepped
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), one) << "the changes not stepped went first";
  EXPECT_TRUE(history_forward());
  EXPECT_EQ(pixels()[100 * screen.work_width], 9);
}

TEST_F(HistoryTest, APaletteChangeIsAStepAndItsPixelsStay) {
  const Palette before = current_picture().palette;
  current_picture().palette.rgb[3 * 40] = 63;
  current_picture().palette.rgb[3 * 200 + 2] ^= 1;
  history_step();
  const Palette after = current_picture().palette;
  EXPECT_TRUE(history_back());
  EXPECT_EQ(std::memcmp(current_picture().palette.rgb, before.rgb, 768), 0);
  EXPECT_TRUE(history_forward());
  EXPECT_EQ(std::memcmp(current_picture().palette.rgb, after.rgb, 768), 0);
}

TEST_F(HistoryTest, GoingBackInOneSlotLeavesTheOthersAlone) {
  stroke(10, 5);
  const std::vector<uint8_t> first = picture(0);
  workspace.current_slot = 1;
  stroke(40, 6);
  std::memset(pixels(2), 3, 1000);
  // Steps slot index 2 while index 1 is current, so the slot argument and not the current slot
  // decides where the step goes.
  history_step(2);
  EXPECT_TRUE(history_back());
  EXPECT_FALSE(history_back()) << "slot 2 has one step";
  EXPECT_EQ(picture(0), first);
  EXPECT_EQ(pixels(2)[999], 3);
  workspace.current_slot = 0;
  EXPECT_TRUE(history_back());
  EXPECT_EQ(pixels(0)[10 * screen.work_width + 20], 0);
}

// Start-up names the slots that still hold the zeros they were allocated
// with; the others are copied as they are.
TEST_F(HistoryTest, SlotsStartedAsBlankGoBackToZerosAndTheOthersToTheirPicture) {
  const std::vector<uint8_t> loaded = noise(PICTURE_BYTES, 3);
  std::memcpy(pixels(0), loaded.data(), PICTURE_BYTES);
  // Only index 0 holds a picture and must be copied. Were it named blank, its noise would count as
  // a change from zeros and going back over the stroke would clear it as well.
  const bool blank[SLOT_COUNT] = {false, true, true, true, true};
  ASSERT_TRUE(history_start(HISTORY_DEFAULT_LIMIT, blank));
  for (int slot : {0, 3}) {
    workspace.current_slot = slot;
    stroke(30, 7);
    EXPECT_TRUE(history_back()) << "slot " << slot;
    EXPECT_FALSE(history_back()) << "slot " << slot;
  }
  EXPECT_EQ(picture(0), loaded);
  EXPECT_EQ(picture(3), std::vector<uint8_t>(PICTURE_BYTES, 0));
}

TEST_F(HistoryTest, TheMemoryLimitDropsTheOldestStepOfAllSlots) {
  // Noise over the whole slot does not pack: every step holds PICTURE_BYTES.
  history.limit = 3 * (PICTURE_BYTES + sizeof(HistoryStep));
  // Replaces the whole slot, so each call costs one full share of the limit, which has room for
  // three.
  auto noise_step = [](int slot, unsigned seed) {
    workspace.current_slot = slot;
    const std::vector<uint8_t> bytes = noise(PICTURE_BYTES, seed);
    std::memcpy(pixels(), bytes.data(), PICTURE_BYTES);
    history_step();
  };
  noise_step(1, 10);  // the oldest step, in slot 2
  std::vector<std::vector<uint8_t>> states = {picture(0)};
  for (unsigned i = 0; i < 3; ++i) {
    noise_step(0, 11 + i);
    states.push_back(picture(0));
    EXPECT_LE(history.bytes, history.limit);
  }
  // The fourth step went over the limit. Age is judged across all slots, so the one dropped
  // belongs to a slot that is not even current.
  EXPECT_TRUE(history.slots[1].steps.empty()) << "slot 2's step was the oldest";
  EXPECT_EQ(history.slots[0].steps.size(), 3u);
  for (int i = 2; i >= 0; --i) {
    EXPECT_TRUE(history_back());
    EXPECT_EQ(picture(), states[i]);
  }

  // Slot 1 now stands before all its steps; losing the oldest loses them all.
  noise_step(1, 20);
  // Each step can be applied only to the state left by the one before. With the first of the steps
  // ahead gone, the other two could not be reached, so they go as well; the picture itself is
  // untouched.
  EXPECT_TRUE(history.slots[0].steps.empty());
  workspace.current_slot = 0;
  EXPECT_FALSE(history_forward());
  EXPECT_EQ(picture(), states[0]);
}

// A slot's bytes moved into the layout of a display_width-wide display:
// the first 128 000 bytes folded (320) or unfolded (640), bytes 128 000 -
// 153 599 kept (keep) or cleared as the display switch clears them.
std::vector<uint8_t> laid(const std::vector<uint8_t>& b, int display_width, bool keep) {
  // Starting from a copy keeps the bytes from 153600 on, which neither folding nor clearing
  // touches.
  std::vector<uint8_t> out = b;
  for (size_t y = 0; y < 200; ++y) {
    for (size_t x = 0; x < 640; ++x) {
      // The right half of each 640-wide row lies in a second block from 64000 on. Pixel (330, 1)
      // is byte 970 unfolded and 64000 + 320 + 10 = 64330 folded.
      const size_t wide = y * 640 + x, folded = x < 320 ? y * 320 + x : 64000 + y * 320 + (x - 320);
      if (display_width == 640)
        out[wide] = b[folded];
      else
        out[folded] = b[wide];
    }
  }
  if (!keep) std::fill(out.begin() + 128000, out.begin() + 153600, 0);
  return out;
}

// Across the display switch every step back or forward shows a whole
// picture in the layout of the display at hand: first the rows the switch
// cleared come back, then each earlier picture as it was.
TEST_F(HistoryTest, StepsAcrossTheDisplaySwitchShowWholePictures) {
  ASSERT_EQ(screen.work_width, 320);
  const std::vector<uint8_t> empty = picture();
  // Noise also fills the bytes the switch clears, so their loss and return can be seen.
  std::vector<uint8_t> bytes = noise(PICTURE_BYTES, 5);
  std::memcpy(pixels(), bytes.data(), PICTURE_BYTES);
  history_step();
  const std::vector<uint8_t> s0 = picture();
  stroke(150, 4);
  const std::vector<uint8_t> s1 = picture();
  switch_display_mode();  // 640 x 400: unfolded
  ASSERT_EQ(slot_row_length(), 640);
  ASSERT_EQ(picture(), laid(s1, 640, false));
  // At 640 wide this starts at byte 220 * 640 + 20 = 140820, inside the cleared range of 128000 to
  // 153599.
  stroke(220, 7);  // in the rows the next fold clears
  const std::vector<uint8_t> s2 = picture();
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), laid(s1, 640, false)) << "the second stroke gone";
  // The switch's clearing is a step of its own between the two strokes. That makes four steps in
  // all: noise, stroke, clearing, stroke.
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), laid(s1, 640, true)) << "the bytes the switch cleared back";
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), laid(s0, 640, true)) << "the first stroke gone";
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), laid(empty, 640, true));
  EXPECT_FALSE(history_back());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(history_forward());
  EXPECT_EQ(picture(), s2);
  switch_display_mode();  // 640 x 480: the same layout
  switch_display_mode();  // 320 x 200: folded
  ASSERT_EQ(picture(), laid(s2, 320, false));
  // Goes back over the clearing done by the fold. The steps below it were recorded 640 wide and
  // now have to be applied to a slot laid out 320 wide.
  EXPECT_TRUE(history_back());

  EXPECT_EQ(picture(), laid(s2, 320, true)) << "rows 200-239 kept behind the picture again";
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), laid(laid(s1, 640, false), 320, true));
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), laid(laid(s1, 640, true), 320, true)) << "= s1, as it was made";
  // Unfolding and folding undo each other when nothing is cleared, so the picture must match byte
  // for byte.
  EXPECT_EQ(picture(), s1);
}

TEST_F(HistoryTest, UndoAndClearPicAreStepsBesideTheSnapshot) {
  std::memset(pixels(), 6, PICTURE_BYTES);
  // The fill is stepped by itself, so that going back over the clear ends at the sixes and not at
  // the picture before them.
  history_step();
  const std::vector<uint8_t> six = picture();
  clear_picture();
  EXPECT_EQ(pixels()[0], edit.black_index);
  // UNDO puts the snapshot back and is itself recorded as a new step. The history then holds both
  // the clear and its undoing, and going back shows the cleared picture first.
  undo_command();
  EXPECT_EQ(picture(), six) << "UNDO takes the snapshot, as ever";
  EXPECT_TRUE(history_back());
  EXPECT_EQ(pixels()[0], edit.black_index) << "back over UNDO: cleared again";
  EXPECT_TRUE(history_back());
  EXPECT_EQ(picture(), six) << "back over CLEAR PIC";
}
