// The histories as a file of the kept session: what is written reads back
// and, taken into a fresh history, steps back to the same pictures (changes
// not yet stepped and labels included); a file damaged anywhere is refused
// whole.
#include "history/history_file.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "history/history.h"
#include "machine/dos/host_files.h"
#include "program_fixture.h"
#include "state/frames.h"
#include "temp_dir.h"

namespace {
// Each test gets a history started on the pictures the program fixture sets up, and a directory of
// its own. The bytes under test pass through a real file, so writing, closing and reading are all
// exercised.
class HistoryFileTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(history_start(HISTORY_DEFAULT_LIMIT));
    dir_ = make_temp_dir("pixhistory");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    // The history is a global, so it is emptied here; otherwise this test's steps would still be
    // there when the next one starts.
    history = History{};
    std::filesystem::remove_all(dir_);
    ProgramTest::TearDown();
  }
  static std::vector<uint8_t> picture(int slot) {
    return std::vector<uint8_t>(workspace.slots[slot].pixels, workspace.slots[slot].pixels + PICTURE_BYTES);
  }
  // The histories as write_history writes them.
  std::vector<uint8_t> written() {
    uint64_t states[SLOT_COUNT];
    // A different number for each slot, so a state read back from the wrong slot shows: index 4
    // must come back as 104.
    for (int i = 0; i < SLOT_COUNT; ++i) states[i] = 100 + i;
    const std::string path = dir_ + "/history.bin";
    DosFile* file = open_host_file(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(write_history(file, states));
    // Closed before the stream below opens the same path, so that the whole file is there to be
    // read.
    dos_close(file);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

// Changes 100 pixels from column 20 of row y and steps at once. The colour has to differ from what
// is there, or there is no change to record. In slot 0 at width 320, row 10 covers bytes 3220 to
// 3319.
void stroke(int slot, int y, uint8_t c) {
  std::memset(workspace.slots[slot].pixels + y * screen.work_width + 20, c, 100);
  history_step(slot);
}
}  // namespace

TEST_F(HistoryFileTest, WhatIsWrittenStepsBackToTheSamePicturesInAFreshHistory) {
  const std::vector<uint8_t> start0 = picture(0), start3 = picture(3);
  stroke(0, 10, 5);
  const std::vector<uint8_t> one = picture(0);
  stroke(0, 20, 6);
  stroke(0, 30, 7);
  // Slot 0 is current, so this goes back over the stroke on row 30. The file must then keep a
  // position (2) apart from the number of steps (3).
  ASSERT_TRUE(history_back());  // slot 1: two steps behind, one ahead
  workspace.slots[1].palette.rgb[30] ^= 7;
  history_step(1);
  // The name is changed between begin and end, so the old label is handed to history_end_frames,
  // which pairs it with the new one: labels[0] before, labels[1] after.
  SlotLabel before;
  std::strcpy(before.name, "BEFORE.PIX");
  history_begin_frames(2);
  std::strcpy(workspace.slots[2].name, "AFTER.PIX");
  history_end_frames(2, &before);
  // Left pending on purpose: the writer has to turn it into a step, or the file's last step would
  // not lead to the picture on show.
  std::memset(workspace.slots[3].pixels + 5000, 9, 300);  // not stepped
  history_begin_frames(4);                                // a second frame in slot 5, as a step
  FrameBuffer frame = new_frame_buffer();
  frame[7] = 77;
  // The buffer is moved into the strip, which owns it from here on. The insertion is reported
  // before history_end_frames closes the step.
  insert_frame(4, 1, std::move(frame));
  history_frame_inserted(4, 1);
  history_end_frames(4);

  const std::vector<uint8_t> bytes = written();
  KeptHistory kept;
  ASSERT_TRUE(parse_history(bytes.data(), bytes.size(), kept));
  EXPECT_EQ(kept.row_length, 320);
  EXPECT_EQ(kept.slots[0].steps.size(), 3u);
  EXPECT_EQ(kept.slots[0].position, 2u);
  EXPECT_EQ(kept.slots[3].steps.size(), 1u) << "the change not stepped is a step of the file";
  EXPECT_EQ(kept.slots[3].position, 1u);
  EXPECT_EQ(kept.slots[4].state, 104u);
  ASSERT_EQ(kept.slots[4].steps.size(), 1u);
  ASSERT_EQ(kept.slots[4].steps[0].frame_ops.size(), 1u);
  EXPECT_EQ(kept.slots[4].steps[0].frame_ops[0].kind, FrameOpKind::inserted);
  // The step lies behind, so going back takes its frame out: two frames become one, which is
  // allowed, while one would become none.
  EXPECT_TRUE(history_fits_frames(kept.slots[4], 2));
  EXPECT_FALSE(history_fits_frames(kept.slots[4], 1)) << "back over the step there would be no frame left";
  ASSERT_NE(kept.slots[2].steps[0].labels, nullptr);
  EXPECT_STREQ((*kept.slots[2].steps[0].labels)[0].name, "BEFORE.PIX");
  EXPECT_STREQ((*kept.slots[2].steps[0].labels)[1].name, "AFTER.PIX");

  // Another run, holding the same pictures: the kept steps lead back.
  const std::vector<uint8_t> two = picture(0), changed3 = picture(3);
  // Only the history is thrown away; the pictures stay as they are. They are what the kept steps
  // expect at their positions, so history_start has to run on them before the steps are taken in.
  history = History{};
  ASSERT_TRUE(history_start(HISTORY_DEFAULT_LIMIT));
  // Renumbered while the steps are still in `kept`, since the loop below moves them out slot by
  // slot.
  renumber_history(kept);
  for (int i = 0; i < SLOT_COUNT; ++i) history_take(i, std::move(kept.slots[i].steps), kept.slots[i].position);
  // Slot 0 starts at position 2 of 3: two steps back reach its start, a third is refused, and
  // three forward end on the stroke of row 30.
  ASSERT_TRUE(history_back());
  EXPECT_EQ(picture(0), one);
  ASSERT_TRUE(history_back());
  EXPECT_EQ(picture(0), start0);
  EXPECT_FALSE(history_back());
  ASSERT_TRUE(history_forward());
  ASSERT_TRUE(history_forward());
  ASSERT_TRUE(history_forward()) << "the step that lay ahead is still there";
  EXPECT_EQ(picture(0)[30 * 320 + 20], 7);
  workspace.current_slot = 3;
  ASSERT_TRUE(history_back());
  EXPECT_EQ(picture(3), start3);
  ASSERT_TRUE(history_forward());
  EXPECT_EQ(picture(3), changed3);
  workspace.current_slot = 2;
  ASSERT_TRUE(history_back());
  EXPECT_STREQ(workspace.slots[2].name, "BEFORE.PIX");
  workspace.current_slot = 4;
  ASSERT_TRUE(history_back());
  EXPECT_EQ(frame_count(4), 1) << "the frame put in is taken out again";
  ASSERT_TRUE(history_forward());
  ASSERT_EQ(frame_count(4), 2);
  EXPECT_EQ(frame_pixels(4, 1)[7], 77);
  // Slot 5 still has its second frame, so the strips are released before the fixture is taken
  // down.
  release_frames();
}

TEST(HistoryFrames, StepsMustFitTheStripAtEveryMoment) {
  // Builds a step with a single frame operation and no pixels, so only the frame numbers decide
  // whether it fits.
  auto step = [](FrameOpKind kind, int index, int frame = 0, int after = 0) {
    HistoryStep s;
    s.frame = frame;
    s.frame_after = after;
    FrameOp op;
    op.kind = kind;
    op.index = index;
    s.frame_ops.push_back(std::move(op));
    return s;
  };
  struct Case {
    const char* what;
    FrameOpKind kind;
    int index, frame, after;
    size_t position;  // 0: the step lies ahead, 1: behind
    int frames;       // the strip at the position
    bool fits;
  } cases[] = {
      {"a frame put in, behind, over two frames", FrameOpKind::inserted, 1, 0, 1, 1, 2, true},
      {"a frame put in, behind, over one frame", FrameOpKind::inserted, 1, 0, 0, 1, 1, false},
      {"a frame taken out, ahead, of two", FrameOpKind::removed, 1, 0, 0, 0, 2, true},
      {"a frame taken out, ahead, of one", FrameOpKind::removed, 0, 0, 0, 0, 1, false},
      {"a frame put in past the end", FrameOpKind::inserted, 3, 0, 0, 0, 1, false},
      {"a frame changed that is not there", FrameOpKind::changed, 5, 0, 0, 0, 3, false},
      {"the frame after past the strip", FrameOpKind::changed, 0, 0, 4, 0, 3, false},
  };
  // Steps behind are checked by undoing them from the given strip, steps ahead by doing them. An
  // index that is fine in one direction may therefore fail in the other.
  for (const Case& c : cases) {
    KeptSlotHistory h;
    h.steps.push_back(step(c.kind, c.index, c.frame, c.after));
    h.position = c.position;
    EXPECT_EQ(history_fits_frames(h, c.frames), c.fits) << c.what;
  }
}

TEST_F(HistoryFileTest, AFileDamagedAnywhereIsRefusedWhole) {
  stroke(0, 10, 5);  // a packed step: "PIXORRA HISTORY 3\n" (18), row length, count, then slot 1
  // A second slot with a palette step, so the file holds more than one kind of step.
  workspace.slots[1].palette.rgb[3] ^= 1;
  history_step(1);
  const std::vector<uint8_t> good = written();
  KeptHistory kept;
  // The undamaged file must parse first, so that a refusal below is due to the damage. It also
  // leaves `kept` filled for the first case, which shows that a failed parse empties it.
  ASSERT_TRUE(parse_history(good.data(), good.size(), kept));
  // Offsets in slot 1's part: state 26, count 34, position 38, then its
  // step: serial 42, flags 50, frame 51, frame after 55, the pixel delta's
  // row length 59, x 63, y 67, width 71, height 75, packed 79, length 80,
  // its 2 bytes.
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Least significant byte first, as the file stores its numbers: 1000 becomes E8 03 00 00. Four
    // bytes are written even over a one-byte field, so the flags case at 50 also puts zeros into
    // the frame number from 51.
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  // The values are wrong only against this file: slot 1 has one step, so position 2 is too far,
  // and its rectangle is 100 x 1, so a packed length of 100 would save nothing.
  struct Case {
    const char* what;
    size_t at;  // a 32-bit value put there, or with `cut` the length cut to
    uint32_t value;
    bool cut;
  } cases[] = {
      {"another heading", 10, 0x58585858, false},
      {"a row length of 100", 18, 100, false},
      {"four slots", 22, 4, false},
      {"a position past the steps", 38, 2, false},
      {"more steps than there are", 34, 1000, false},
      {"a frame past the most there can be", 51, 1000, false},
      {"a delta's row length of 500", 59, 500, false},
      {"x past the row", 63, 320, false},
      {"a width past the row", 71, 400, false},
      {"rows past the picture", 75, 961, false},
      {"no rows", 75, 0, false},
      {"a packed length as long as the rectangle", 80, 100, false},
      {"unknown flags", 50, 6, false},
      {"cut inside the header", 20, 0, true},
      {"cut inside a step's bytes", 87, 0, true},
      {"cut before the last slot", good.size() - 10, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.cut) {
      bad.resize(c.at);
    } else {
      put32(bad, c.at, c.value);
    }
    EXPECT_FALSE(parse_history(bad.data(), bad.size(), kept)) << c.what;
    EXPECT_EQ(kept.row_length, 0) << c.what << ": nothing is kept";
  }
  std::vector<uint8_t> longer = good;
  // The parser must end exactly at the last byte; data left over counts as damage too.
  longer.push_back(0);
  EXPECT_FALSE(parse_history(longer.data(), longer.size(), kept)) << "a byte too many";
}
