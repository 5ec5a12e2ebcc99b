// The palette operations: REDUCE's order of dropping (duplicates, near
// colours, least used) and its answers 0 and -1, MERGE of a picture with
// itself and with near colours on either side of 256, nearest colours, BLOCK
// TO PAL, and the copies through their prompts.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "input/input.h"
#include "machine/pc/pc.h"
#include "paint/block_commands.h"
#include "palette/palette_commands.h"
#include "program_fixture.h"

namespace {
// Takes the palette as a parameter because the tests change those of other slots, of the block and
// local ones. Values are stored as given, with no limit at 63.
void set_entry(Palette& palette, int i, int r, int g, int b) {
  palette.rgb[3 * i] = static_cast<uint8_t>(r);
  palette.rgb[3 * i + 1] = static_cast<uint8_t>(g);
  palette.rgb[3 * i + 2] = static_cast<uint8_t>(b);
}

std::string colour_of(const Palette& palette, int i) {
  const uint8_t* c = palette.rgb + 3 * i;
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// 256 colours at least 2 apart from each other in red or green.
void spaced_palette(Palette& palette) {
  // The low four bits of the index give red and the high four green: entry 1 is (2, 0, 9), entry
  // 17 is (2, 2, 9). Blue 9 keeps every entry from being black, and no component passes 30, so
  // larger values are free for colours far from all others.
  for (int i = 0; i < 256; ++i) set_entry(palette, i, 2 * (i & 15), 2 * (i >> 4), 9);
}

// Queues the answer with its Enter. Call it before the command, which then finds the keys waiting
// at its prompt.
void type_answer(const char* text) {
  for (; *text != '\0'; ++text) machine_push_key(static_cast<uint8_t>(*text));
  machine_push_key(13);
}

// Each slot starts with the spaced palette, so an entry's colour tells its old index and a test
// can see where it has moved. The base set-up runs first, as the slots are filled in afterwards.
class PaletteOpsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (PictureSlot& slot : workspace.slots) spaced_palette(slot.palette);
  }
  // A reference into the current slot: a test that needs the old colours has to copy them into a
  // Palette before it runs the command.
  Palette& palette() { return current_picture().palette; }
  // The picture shows index i on counts[i] pixels, index 0 on the rest.
  void paint(PictureSlot& slot, std::initializer_list<std::pair<int, size_t>> counts) {
    // The runs are laid from pixel 0 in the order of the list, so pixel 0 has the first index
    // named. The counts together must not exceed visible(); what they leave is index 0.
    std::memset(slot.pixels, 0, visible());
    size_t at = 0;
    for (auto [index, count] : counts) {
      std::memset(slot.pixels + at, index, count);
      at += count;
    }
  }
};
}  // namespace

using ReduceTest = PaletteOpsTest;

TEST_F(ReduceTest, DropsTheLeastUsedLowerIndexFirst) {
  // Counts 10, 3, 3, 7 (in thousands; index 0 takes the rest of the picture).
  paint(current_picture(), {{1, 3000}, {2, 3000}, {3, 7000}, {0, 10000}});
  // The four runs end at pixel 23 000, and index 3 fills everything after them, which makes it the
  // most used. Moving pixel 0 from index 1 to 0 leaves 2999 pixels of 1, 3000 of 2 and 10 001 of
  // 0.
  std::memset(current_picture().pixels + 23000, 3, visible() - 23000);
  current_picture().pixels[0] = 0;
  const Palette before = palette();
  // Colours 1 and 2 have the lowest counts of the four in use and go. The survivors close up in
  // index order, so 0 stays and 3 moves to entry 1; freed entries are set to 63, 0, 63.
  reduce_palette_to(2);
  EXPECT_EQ(colour_of(palette(), 0), colour_of(before, 0));
  EXPECT_EQ(colour_of(palette(), 1), colour_of(before, 3));
  for (int i = 2; i < 256; ++i) ASSERT_EQ(colour_of(palette(), i), "63,0,63") << i;
  EXPECT_EQ(current_picture().pixels[1], 1) << "the pixels stay as they were";
}

TEST_F(ReduceTest, LeastUsedGoesAmongEqualCountsLowestIndexFirst) {
  paint(current_picture(), {{1, 3000}, {2, 3000}, {3, 7000}});
  const Palette before = palette();
  // Four colours are in use, so exactly one has to go, and it is one of the two with 3000 pixels.
  reduce_palette_to(3);
  EXPECT_EQ(colour_of(palette(), 0), colour_of(before, 0));
  EXPECT_EQ(colour_of(palette(), 1), colour_of(before, 2)) << "1 and 2 tie; 1 goes";
  EXPECT_EQ(colour_of(palette(), 2), colour_of(before, 3));
}

TEST_F(ReduceTest, KeepsTheUsedCopyOverAnUnusedTwin) {
  set_entry(palette(), 5, 40, 41, 42);
  set_entry(palette(), 9, 40, 41, 42);
  set_entry(palette(), 12, 40, 41, 42);
  paint(current_picture(), {{9, 100}, {12, 100}, {20, 100}});
  const Palette before = palette();
  // 256 leaves room for everything, yet unused entries and duplicates still go. Entry 5 is the
  // lowest copy but unused, so 9 is the one kept; the result is 0, 9, 20.
  reduce_palette_to(256);
  EXPECT_EQ(colour_of(palette(), 0), colour_of(before, 0));
  EXPECT_EQ(colour_of(palette(), 1), "40,41,42") << "9 stays, its used twin 12 goes";
  EXPECT_EQ(colour_of(palette(), 2), colour_of(before, 20));
  EXPECT_EQ(colour_of(palette(), 3), "63,0,63");
}

TEST_F(ReduceTest, NearColoursGoBeforeTheLeastUsed) {
  set_entry(palette(), 2, 1, 0, 9);  // within 1 of entry 0 (0, 0, 9)
  // Index 2 is the second most used, after 0 with 33 970 pixels, and still it is the one to go:
  // being near entry 0 counts before use. Index 7 stays with its 10 pixels.
  paint(current_picture(), {{2, 30000}, {7, 10}, {8, 20}});
  const Palette before = palette();
  reduce_palette_to(3);
  EXPECT_EQ(colour_of(palette(), 0), colour_of(before, 0));
  EXPECT_EQ(colour_of(palette(), 1), colour_of(before, 7));
  EXPECT_EQ(colour_of(palette(), 2), colour_of(before, 8));
}

TEST_F(ReduceTest, ZeroDropsEverythingAndMinusOneOnlyDuplicates) {
  paint(current_picture(), {{1, 10}, {2, 10}});
  set_entry(palette(), 2, 2, 0, 9);  // the same as entry 1
  type_answer("0");
  // An answer of 0 removes entry 0 too, which no other answer in these tests does.
  reduce_palette();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(colour_of(palette(), i), "63,0,63") << i;

  // The first half has wiped the palette, so it is built again. The pixels need no repainting, as
  // REDUCE does not change them.
  spaced_palette(palette());
  set_entry(palette(), 2, 2, 0, 9);
  const Palette before = palette();
  type_answer("-1");
  reduce_palette();
  EXPECT_EQ(colour_of(palette(), 0), colour_of(before, 0));
  EXPECT_EQ(colour_of(palette(), 1), colour_of(before, 1));
  EXPECT_EQ(colour_of(palette(), 2), "63,0,63") << "the duplicate went, nothing else";
}

// Esc, or Enter on an empty line (also one emptied with Backspace), is no
// answer: none of the four commands that prompt changes any slot.
TEST_F(PaletteOpsTest, NoAnswerChangesNothing) {
  struct Command {
    const char* name;
    void (*run)();
  } commands[] = {{"COPY PIC TO PIC", copy_picture},
                  {"COPY PAL TO PIC", copy_palette},
                  {"MERGE PAL WITH PIC", merge_palette},
                  {"REDUCE PAL", reduce_palette}};
  struct Answer {
    const char* name;
    // Raw keys and not text, because type_answer would add an Enter after Esc.
    std::vector<uint16_t> keys;
  } answers[] = {{"Esc", {27}},
                 {"Enter", {13}},
                 {"3 then Esc", {'3', 27}},
                 {"2, Backspace, Enter", {'2', 8, 13}}};
  paint(current_picture(), {{1, 10}, {2, 10}, {7, 30}});
  paint(workspace.slots[2], {{5, 40}});
  set_entry(palette(), 2, 2, 0, 9);  // the same as entry 1, which REDUCE would drop
  for (const Command& command : commands) {
    for (const Answer& answer : answers) {
      // The copies are taken anew for each command and answer, so a failure names the pair that
      // caused it.
      std::vector<std::vector<uint8_t>> pixels;
      std::vector<Palette> palettes;
      for (const PictureSlot& slot : workspace.slots) {
        pixels.emplace_back(slot.pixels, slot.pixels + visible());
        palettes.push_back(slot.palette);
      }
      for (uint16_t key : answer.keys) machine_push_key(key);
      // A marker behind the answer: a prompt that does not end with the answer's last key would
      // swallow it.
      machine_push_key('Q');
      command.run();
      ASSERT_TRUE(key_waiting()) << command.name << ", " << answer.name << ": the prompt ended";
      // Also empties the queue for the next round.
      EXPECT_EQ(read_key(), 'Q');
      for (int i = 0; i < SLOT_COUNT; ++i) {
        const PictureSlot& slot = workspace.slots[i];
        EXPECT_EQ(pixels[i], std::vector<uint8_t>(slot.pixels, slot.pixels + visible()))
            << command.name << ", " << answer.name << ": slot " << i + 1;
        EXPECT_EQ(0, std::memcmp(&palettes[i], &slot.palette, sizeof slot.palette))
            << command.name << ", " << answer.name << ": slot " << i + 1;
      }
    }
  }
  // A typed 0 is an answer: REDUCE to 0 colours.
  type_answer("0");
  // The counterpart to the empty line: a prompt that turned no answer into 0 would have wiped the
  // palette in the loop above.
  reduce_palette();
  EXPECT_EQ(colour_of(palette(), 0), "63,0,63");
}

using MergeTest = PaletteOpsTest;

TEST_F(MergeTest, WithItselfSortsTheUsedColoursByCount) {
  paint(current_picture(), {{7, 100}, {3, 50000}, {9, 200}, {4, 200}});
  const Palette before = palette();
  // Both sides are the same slot, so each colour is counted once. The result is sorted by falling
  // count, and 4 and 9 with 200 pixels each keep their index order.
  merge_palette_with(workspace.current_slot);
  const int order[] = {3, 0, 4, 9, 7};  // index 0 holds the remaining 13 500
  for (int i = 0; i < 5; ++i) EXPECT_EQ(colour_of(palette(), i), colour_of(before, order[i])) << i;
  // Spare entries get the colour that entry 0 had before the merge, not the 63, 0, 63 that REDUCE
  // uses.
  for (int i = 5; i < 256; ++i) ASSERT_EQ(colour_of(palette(), i), colour_of(before, 0)) << i;
  EXPECT_EQ(current_picture().pixels[0], 7);
}

TEST_F(MergeTest, ColoursOfBothWithoutNearMergingUpTo256) {
  PictureSlot& b = workspace.slots[2];
  set_entry(b.palette, 5, 1, 0, 9);  // within 1 of A's entry 0 and 1, still kept
  set_entry(b.palette, 6, 2, 0, 9);  // A's entry 1: counted once, first count wins
  paint(current_picture(), {{1, 1000}, {2, 500}});
  paint(b, {{5, 800}, {6, 30000}});
  const Palette a_before = palette();
  const Palette b_before = b.palette;
  // The argument counts slots from 0, while the prompt counts from 1. Four different colours
  // result, with 62 500, 1000, 800 and 500 pixels; that is far below 256, so (1, 0, 9) stays
  // although it is near two others.
  merge_palette_with(2);
  // B's zeros share A's entry 0 and its 6 shares A's 1: both keep A's counts.
  EXPECT_EQ(colour_of(palette(), 0), colour_of(a_before, 0));
  EXPECT_EQ(colour_of(palette(), 1), colour_of(a_before, 1)) << "1000, not B's 30 000";
  EXPECT_EQ(colour_of(palette(), 2), "1,0,9");
  EXPECT_EQ(colour_of(palette(), 3), colour_of(a_before, 2));
  for (int i = 4; i < 256; ++i) ASSERT_EQ(colour_of(palette(), i), colour_of(a_before, 0)) << i;
  EXPECT_EQ(0, std::memcmp(&b_before, &b.palette, sizeof b_before)) << "B is unchanged";
}

TEST_F(MergeTest, MoreThan256MergesNearColoursFirst) {
  // A shows all 256 of its colours; B adds one near A's entry 17 and one far from all.
  PictureSlot& a = current_picture();
  // With 64 000 visible pixels each index gets 250. Pixel 0 then moves from index 0 to 17, which
  // has 251. Together with the two new colours of B that makes 258, two more than fit.
  for (size_t i = 0; i < visible(); ++i) a.pixels[i] = static_cast<uint8_t>(i % 256);
  a.pixels[0] = 17;  // entry 17 is used most
  PictureSlot& b = workspace.slots[1];
  set_entry(b.palette, 1, 3, 2, 9);   // near (2, 2, 9), A's entry 17
  set_entry(b.palette, 2, 63, 63, 63);
  paint(b, {{1, 60000}, {2, 3000}});
  const Palette before = palette();
  merge_palette_with(1);
  // Of two near colours the one with more pixels survives, here 60 000 against 251. Sorting by
  // count then puts it first, followed by B's far colour with 3000.
  EXPECT_EQ(colour_of(palette(), 0), "3,2,9") << "the near colour took over A's 17 by its count";
  EXPECT_EQ(colour_of(palette(), 1), "63,63,63");
  bool has_17 = false;
  // All entries are searched, since the place of a colour after sorting depends on the counts.
  for (int i = 0; i < 256; ++i) has_17 |= colour_of(palette(), i) == colour_of(before, 17);
  EXPECT_FALSE(has_17);
}

TEST_F(MergeTest, PromptOutsideTheSlotsDoesNothing) {
  paint(current_picture(), {{7, 100}});
  const Palette before = palette();
  // Slots are numbered from 1 at the prompt, so 0 and 6 lie just outside on either side.
  for (const char* answer : {"0", "6", "-2"}) {
    type_answer(answer);
    merge_palette();
    EXPECT_EQ(0, std::memcmp(&before, &palette(), sizeof before)) << answer;
  }
  type_answer("1");
  merge_palette();
  // This time the merge takes place: index 0 has the most pixels and stays first, and the 100
  // pixels of index 7 bring its colour to entry 1.
  EXPECT_EQ(colour_of(palette(), 1), colour_of(before, 7));
}

using NearestTest = PaletteOpsTest;

TEST_F(NearestTest, BlackTiesAndExactMatches) {
  Palette source{}, target{};
  spaced_palette(target);
  set_entry(target, 3, 0, 0, 0);
  set_entry(target, 7, 0, 0, 0);
  edit.black_index = 7;
  // Entry 3 is just as black and comes earlier, but black does not go through the search for the
  // lowest match.
  EXPECT_EQ(nearest_colour(0, source, target), 7) << "pure black gives black_index";
  set_entry(target, 10, 20, 40, 0);
  set_entry(target, 20, 20, 40, 4);
  set_entry(source, 1, 20, 40, 2);
  // Entries 10 and 20 differ from the source by 2 in blue only. Green 40 keeps the spaced entries,
  // which end at 30, out of the contest.
  EXPECT_EQ(nearest_colour(1, source, target), 20) << "equal distance: the higher index";
  set_entry(target, 30, 20, 40, 2);
  set_entry(target, 40, 20, 40, 2);
  EXPECT_EQ(nearest_colour(1, source, target), 30) << "the lowest exact match";
  set_entry(source, 2, 0, 0, 0);
  set_entry(target, 7, 0, 0, 1);
  set_entry(source, 3, 0, 0, 1);
  // Entry 7 matches exactly but is black_index, so the choice falls on entry 3, which is black and
  // 1 away in blue.
  EXPECT_EQ(nearest_colour(3, source, target), 3) << "an exact match at black_index is passed over";
}

using BlockToPaletteTest = PaletteOpsTest;

TEST_F(BlockToPaletteTest, MapsByNearestColourAndIsStable) {
  reset_block_state();
  Block& block = blocks.current_block;
  block.width = 7;
  block.height = 3;
  block.pixels = std::make_unique<uint8_t[]>(21);
  for (int i = 0; i < 21; ++i) block.pixels[i] = static_cast<uint8_t>(i * 12);
  // No block has been taken since the reset, so the command must leave the pixels alone.
  block_to_palette();
  EXPECT_EQ(block.pixels[1], 12) << "without a take nothing changes";

  blocks.block_taken = true;
  spaced_palette(blocks.block_palette);
  // Red and green change places against the block's palette, so each source colour has one exact
  // match at the index with its halves swapped: 12 is (24, 0, 9) and is found at 192.
  for (int i = 0; i < 256; ++i) set_entry(palette(), i, 2 * (i >> 4), 2 * (i & 15), 9);
  edit.black_index = 255;  // the target has no black: find_black_white keeps it
  block_to_palette();
  for (int i = 0; i < 21; ++i) {
    const int s = i * 12 % 256;
    ASSERT_EQ(block.pixels[i], (s & 15) * 16 + (s >> 4)) << i;  // red and green swapped
  }
  // The block takes over the picture's palette along with the new indices. Without that the second
  // run below would swap the halves again and turn 192 back into 12.
  EXPECT_EQ(0, std::memcmp(&blocks.block_palette, &palette(), sizeof(Palette)));
  const Block once = block;
  block_to_palette();
  EXPECT_EQ(0, std::memcmp(once.pixels.get(), block.pixels.get(), 21));
  EXPECT_EQ(block.width, 7);
  EXPECT_EQ(block.height, 3);
}

TEST_F(BlockToPaletteTest, ABlockWiderThanTheDisplayIsConvertedInPlace) {
  blocks.block_taken = true;
  Block& block = blocks.current_block;
  // Wider than a row of the work buffer, so a conversion that went through that buffer would cut
  // the rows. The last pixel of the second row is checked for this reason.
  block.width = screen.work_width + 100;
  block.height = 2;
  block.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(block.width) * 2);
  std::memset(block.pixels.get(), 1, static_cast<size_t>(block.width) * 2);
  spaced_palette(blocks.block_palette);
  set_entry(palette(), 200, 2, 0, 9);
  // Entry 1 of the target has the block's colour by default and would win as the lowest exact
  // match, so it is moved away and leaves 200 as the match.
  set_entry(palette(), 1, 60, 60, 60);
  block_to_palette();
  EXPECT_EQ(block.pixels[static_cast<size_t>(block.width) * 2 - 1], 200);
  EXPECT_EQ(block.width, screen.work_width + 100);
}

using CopyTest = PaletteOpsTest;

TEST_F(CopyTest, PictureAndPaletteGoToTheSlotAskedFor) {
  for (size_t i = 0; i < visible(); ++i) current_picture().pixels[i] = static_cast<uint8_t>(i % 13);
  set_entry(palette(), 4, 1, 2, 3);
  const Palette slot3 = workspace.slots[2].palette;
  type_answer("3");
  copy_picture();
  EXPECT_EQ(0, std::memcmp(workspace.slots[2].pixels, current_picture().pixels, visible()));
  EXPECT_EQ(0, std::memcmp(&slot3, &workspace.slots[2].palette, sizeof slot3)) << "palette stays";
  type_answer("4");
  copy_palette();
  EXPECT_EQ(colour_of(workspace.slots[3].palette, 4), "1,2,3");
  // The source has 5 at this pixel (5 % 13), so 0 shows that only the palette was copied.
  EXPECT_EQ(workspace.slots[3].pixels[5], 0) << "pixels stay";
  // Two numbers outside the slots and one answer that is no number: neither command may copy
  // anything.
  for (const char* answer : {"0", "6", "x"}) {
    type_answer(answer);
    copy_picture();
    type_answer(answer);
    copy_palette();
  }
  for (int s : {1, 3, 4}) {
    EXPECT_EQ(workspace.slots[s].pixels[5], 0) << s;
    // The palette of index 3 was replaced by the copy above, so index 4 is looked at in its place.
    // 8, 0, 9 is entry 4 of the spaced palette, where a stray copy would show 1, 2, 3.
    EXPECT_EQ(colour_of(workspace.slots[s == 3 ? 4 : s].palette, 4), "8,0,9") << s;
  }
}
