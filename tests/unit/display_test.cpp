// Display modes: the switch cycle, the re-layout of every slot, the panel
// position, presenting bank by bank.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "app/commands.h"
#include "input/input.h"
#include "machine/pc/pc.h"
#include "machine/pc/video.h"
#include "program_fixture.h"
#include "ui/panel.h"

namespace {
// A recognisable byte for every position of a picture buffer.
uint8_t mark(size_t i) { return static_cast<uint8_t>((i * 7 + i / 640) % 251 + 1); }

// The slot number added to mark() makes a byte copied from the wrong slot show up. mark() gives 1
// to 251, so for slot indexes up to 4 the sum fits a byte and is not zero; a zero found after a
// switch was written by the re-layout.
void fill_slots() {
  for (int s = 0; s < SLOT_COUNT; ++s) {
    for (size_t i = 0; i < PICTURE_BYTES; ++i) workspace.slots[s].pixels[i] = static_cast<uint8_t>(mark(i) + s);
  }
}
}  // namespace

using DisplayTest = ProgramTest;

TEST_F(DisplayTest, SwitchCyclesThroughTheThreeModes) {
  struct Step {
    int mode, width, height;
  } steps[] = {{MODE_640x400, 640, 400}, {MODE_640x480, 640, 480}, {MODE_320x200, 320, 200}};
  for (const Step& s : steps) {
    switch_display_mode();
    EXPECT_EQ(screen.display_mode, s.mode);
    EXPECT_EQ(screen.work_width, s.width);
    EXPECT_EQ(screen.work_dwords, s.width * s.height / 4);
    EXPECT_EQ(screen.clip_right, s.width - 1);
    EXPECT_EQ(screen.clip_bottom, s.height - 1);
    EXPECT_EQ(input.pointer_x, s.width / 2);
  }
}

// A 320-wide buffer holds two 64000-byte screens one after the other. Going up, the first becomes
// the left half of rows 0-199 and the second the right half: for x = 319, y = 77, byte 24959 goes
// to 49599 and byte 88959 to 49919.
TEST_F(DisplayTest, GoingUpPutsRows200To399OfA320PictureOnTheRight) {
  fill_slots();
  std::vector<uint8_t> before(workspace.slots[2].pixels, workspace.slots[2].pixels + PICTURE_BYTES);
  switch_display_mode();  // 320 x 200 -> 640 x 400
  const uint8_t* p = workspace.slots[2].pixels;
  for (int y : {0, 77, 199}) {
    for (int x : {0, 319}) {
      EXPECT_EQ(p[y * 640 + x], before[y * 320 + x]);
      EXPECT_EQ(p[y * 640 + 320 + x], before[64000 + y * 320 + x]);
    }
  }
  // The two halves fill 128000 bytes (640 x 200). The next 40 rows are expected cleared, and from
  // byte 153600 on the buffer stays as it was.
  for (size_t i = 128000; i < 153600; ++i) ASSERT_EQ(p[i], 0) << i;  // rows 200-239
  EXPECT_EQ(std::memcmp(p + 153600, before.data() + 153600, PICTURE_BYTES - 153600), 0);
}

TEST_F(DisplayTest, DownAndUpAgainKeepsTheUpper640x200Area) {
  switch_display_mode();
  switch_display_mode();  // 640 x 480
  fill_slots();
  std::vector<uint8_t> before(workspace.slots[0].pixels, workspace.slots[0].pixels + PICTURE_BYTES);
  switch_display_mode();  // 320 x 200: left half as rows 0-199, right half behind it
  const uint8_t* p = workspace.slots[0].pixels;
  EXPECT_EQ(p[5 * 320 + 10], before[5 * 640 + 10]);
  EXPECT_EQ(p[64000 + 5 * 320 + 10], before[5 * 640 + 330]);
  switch_display_mode();  // 640 x 400
  // Going down splits these rows and going up joins them again. p is read across both switches, so
  // the re-layout has to work in place.
  EXPECT_EQ(std::memcmp(p, before.data(), 128000), 0);
  for (size_t i = 128000; i < 153600; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(std::memcmp(p + 153600, before.data() + 153600, PICTURE_BYTES - 153600), 0);
}

TEST_F(DisplayTest, PanelPositionIsReducedModuloTheNewScreen) {
  switch_display_mode();
  switch_display_mode();  // 640 x 480
  panel.panel_x = 500;
  panel.panel_y = 400;
  switch_display_mode();  // 320 x 200
  // 500 % 320 = 180 and 400 % 200 = 0.
  EXPECT_EQ(panel.panel_x, 180);
  EXPECT_EQ(panel.panel_y, 0);
}

TEST_F(DisplayTest, TheUndoSnapshotIsNeverReLaidOut) {
  for (size_t i = 0; i < PICTURE_BYTES; ++i) workspace.undo_buffer[i] = mark(i);
  switch_display_mode();
  // Offset 321 is telling: a re-layout would bring byte 64001 there, and mark() gives 240 for the
  // one and 73 for the other.
  for (size_t i : {size_t{0}, size_t{321}, size_t{64000}, size_t{200000}}) EXPECT_EQ(workspace.undo_buffer[i], mark(i));
}

TEST_F(DisplayTest, PresentWritesTheWholeScreenBankByBank) {
  struct Mode {
    int switches, bytes;
  } modes[] = {{1, 256000}, {1, 307200}, {1, 64000}};
  for (const Mode& m : modes) {
    for (int i = 0; i < m.switches; ++i) switch_display_mode();
    // mark() is never zero, so on cleared video memory a zero just behind the screen shows that
    // present() stopped in time.
    std::memset(machine.vram, 0, sizeof machine.vram);
    for (size_t i = 0; i < visible(); ++i) screen.work_area[i] = mark(i);
    present();
    for (int i = 0; i < m.bytes; i += 997) ASSERT_EQ(machine.vram[i], mark(i)) << i;
    EXPECT_EQ(machine.vram[m.bytes - 1], mark(m.bytes - 1));
    EXPECT_EQ(machine.vram[m.bytes], 0) << "nothing past the screen";
  }
}

TEST_F(DisplayTest, WithoutVbeThe640ModesStayOutOfReach) {
  machine.vbe_version = 0x0101;
  fill_slots();
  uint8_t kept = workspace.slots[1].pixels[64000];
  switch_display_mode();
  EXPECT_EQ(screen.display_mode, MODE_320x200);
  EXPECT_EQ(workspace.slots[1].pixels[64000], kept);
  // machine outlives this test, so the version is put back for the tests that follow.
  machine.vbe_version = 0x0200;
}

TEST_F(DisplayTest, PaletteGoesToTheDacAndBack) {
  Palette p;
  // VGA DAC components have 6 bits, so the values stay within 0-63 to survive the round trip.
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>(i % 64);
  set_palette(p);
  Palette back;
  read_palette(back);
  EXPECT_EQ(std::memcmp(p.rgb, back.rgb, 768), 0);
}
