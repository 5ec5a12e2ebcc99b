// CLEAR PIC and UNDO, and the slot name taken from the command line.
#include <gtest/gtest.h>
#include <cstring>
#include "app/commands.h"
#include "program_fixture.h"

using PictureCommandsTest = ProgramTest;

TEST_F(PictureCommandsTest, UndoBeforeAnyCommandGivesAnEmptyPicture) {
  // The fill covers all PICTURE_BYTES, past the visible part, so the byte at visible() can show
  // where undo() stops copying.
  std::memset(current_picture().pixels, 9, PICTURE_BYTES);
  undo();
  EXPECT_EQ(current_picture().pixels[0], 0);
  EXPECT_EQ(current_picture().pixels[visible() - 1], 0);
  EXPECT_EQ(current_picture().pixels[visible()], 9) << "only the visible picture is restored";
}

TEST_F(PictureCommandsTest, ClearFillsWithBlackAndUndoBringsThePictureBack) {
  PictureSlot& slot = current_picture();
  std::memset(slot.palette.rgb, 30, 768);
  // A palette entry takes three bytes, so entry 40 is bytes 120 to 122.
  std::memset(slot.palette.rgb + 3 * 40, 0, 3);  // the only black
  // The values wrap at 256; pixels 0 and 123 hold 0 and 123, which differ from the fill value 40,
  // so a restored pixel can't be mistaken for a cleared one.
  for (size_t i = 0; i < visible(); ++i) slot.pixels[i] = static_cast<uint8_t>(i);
  clear_picture();
  EXPECT_EQ(edit.black_index, 40);
  for (size_t i : {size_t{0}, size_t{123}, visible() - 1}) EXPECT_EQ(slot.pixels[i], 40);
  undo();
  undo();  // the snapshot stays: twice is once
  for (size_t i : {size_t{0}, size_t{123}, visible() - 1}) EXPECT_EQ(slot.pixels[i], static_cast<uint8_t>(i));
}

TEST_F(PictureCommandsTest, ClearWithoutBlackUsesTheLastBlackFound) {
  PictureSlot& slot = current_picture();
  std::memset(slot.palette.rgb, 30, 768);
  // With every component at 30 the search finds no black, and the fill falls back on this index.
  edit.black_index = 0;
  clear_picture();
  EXPECT_EQ(slot.pixels[0], 0);
}

TEST_F(PictureCommandsTest, UndoAfterSwitchingSlotsPutsTheSnapshotThere) {
  std::memset(workspace.slots[0].pixels, 5, PICTURE_BYTES);
  clear_picture();  // snapshot of slot 1
  next_pic();
  // The snapshot isn't tied to its slot: undo() writes to whichever slot is current, now index 1.
  undo();
  EXPECT_EQ(workspace.slots[1].pixels[10], 5);
}

TEST_F(PictureCommandsTest, SlotsStartEmptyAndNamed) {
  for (int i = 0; i < SLOT_COUNT; ++i) {
    char want[16];
    // Names count from 1 and indexes from 0, so slots[0] is NONAME1.PIX.
    std::snprintf(want, sizeof want, "NONAME%d.PIX", i + 1);
    EXPECT_STREQ(workspace.slots[i].name, want);
  }
  previous_pic();
  EXPECT_EQ(workspace.current_slot, 0) << "no wrap below slot 1";
  // Four steps reach index 4 from 0; the other two must leave it there.
  for (int i = 0; i < 6; ++i) next_pic();
  EXPECT_EQ(workspace.current_slot, 4) << "no wrap above slot 5";
}

TEST_F(PictureCommandsTest, ArgumentGivesSlotNameAndDirectory) {
  struct Case {
    const char* argument;
    const char* name;
    const char* directory;  // nullptr: the current directory stays
  } cases[] = {
      {"C:\\HOME\\ANN\\PICS\\A.PCX", "A.PCX", "C:\\HOME\\ANN\\PICS"},
      {"C:\\B.PIX", "B.PIX", "C:"},
      {"BARE.PIX", "BARE.PIX", nullptr},
  };
  for (const Case& c : cases) {
    char before[1024];
    // The slot carries over between cases, so the bare name must keep the "C:" left by the case
    // before it.
    std::strcpy(before, workspace.slots[0].directory);
    name_slot_from_argument(c.argument);
    EXPECT_STREQ(workspace.slots[0].name, c.name);
    EXPECT_STREQ(workspace.slots[0].directory, c.directory ? c.directory : before);
  }
}
