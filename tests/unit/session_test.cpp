// Keeping the session through the real files of a temporary state
// directory: nothing is written while nothing changed, a change is written
// after a minute of machine time, restoring brings every byte back (every
// frame too), and damaged kept files restore as far as they are sound.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "app/session.h"
#include "history/history.h"
#include "input/input.h"
#include "paint/frame_commands.h"
#include "program_fixture.h"
#include "state/frames.h"
#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;

class SessionTest : public ProgramTest {
 protected:
  void SetUp() override {
    const char* before = std::getenv("XDG_STATE_HOME");
    had_state_home_ = before != nullptr;
    if (had_state_home_) state_home_before_ = before;
    state_ = make_temp_dir("pixsession");
    ASSERT_FALSE(state_.empty());
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    ProgramTest::SetUp();
    for (int i = 0; i < SLOT_COUNT; ++i) {
      for (int p = 0; p < PICTURE_BYTES; ++p) workspace.slots[i].pixels[p] = static_cast<uint8_t>(p * (i + 3) / 7);
    }
  }
  void TearDown() override {
    stop_keeping();
    ProgramTest::TearDown();
    if (had_state_home_) {
      setenv("XDG_STATE_HOME", state_home_before_.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    fs::remove_all(state_);
  }
  fs::path kept() const { return fs::path(state_) / "pixorra" / "session"; }
  // A minute and a little more of machine time, and a query to notice it.
  static void a_minute_passes() {
    delay_ms(61000);
    key_waiting();
  }
  std::string state_, state_home_before_;
  bool had_state_home_ = false;
};

std::vector<uint8_t> bytes_of(const uint8_t* p) { return std::vector<uint8_t>(p, p + PICTURE_BYTES); }
}  // namespace

TEST_F(SessionTest, AMinuteAfterAChangeTheSessionIsKeptAndRestoresByteForByte) {
  start_keeping();
  a_minute_passes();
  EXPECT_FALSE(fs::exists(kept())) << "nothing changed, nothing written";

  workspace.slots[2].pixels[PICTURE_BYTES - 1] ^= 0x55;
  workspace.slots[4].palette.rgb[100] = 17;
  std::strcpy(workspace.slots[3].name, "TREE.PCX");
  std::strcpy(workspace.slots[3].directory, "C:\\PICS\\50% OFF");
  workspace.current_slot = 3;
  a_minute_passes();
  ASSERT_TRUE(fs::exists(kept() / "slot5.pix"));
  ASSERT_TRUE(fs::exists(kept() / "session.txt"));
  EXPECT_FALSE(fs::exists(fs::path(state_) / "pixorra" / "session.new"));

  std::vector<std::vector<uint8_t>> pixels;
  std::vector<Palette> palettes;
  for (const PictureSlot& slot : workspace.slots) {
    pixels.push_back(bytes_of(slot.pixels));
    palettes.push_back(slot.palette);
  }
  for (PictureSlot& slot : workspace.slots) {
    std::memset(slot.pixels, 0, PICTURE_BYTES);
    slot.palette = {};
    std::strcpy(slot.name, "X");
  }
  workspace.current_slot = 0;
  ASSERT_TRUE(restore_session());
  for (int i = 0; i < SLOT_COUNT; ++i) {
    EXPECT_EQ(bytes_of(workspace.slots[i].pixels), pixels[i]) << "slot " << i + 1;
    EXPECT_EQ(std::memcmp(workspace.slots[i].palette.rgb, palettes[i].rgb, 768), 0) << "slot " << i + 1;
  }
  EXPECT_STREQ(workspace.slots[3].name, "TREE.PCX");
  EXPECT_STREQ(workspace.slots[3].directory, "C:\\PICS\\50% OFF");
  EXPECT_EQ(workspace.current_slot, 3);
}

TEST_F(SessionTest, DamagedKeptFilesRestoreAsFarAsTheyAreSound) {
  start_keeping();
  workspace.slots[0].pixels[0] ^= 1;
  keep_session();
  ASSERT_TRUE(fs::exists(kept() / "slot1.pix"));
  const std::vector<uint8_t> first = bytes_of(workspace.slots[0].pixels);
  fs::resize_file(kept() / "slot2.pix", 20);   // cut inside the pixel data
  fs::remove(kept() / "slot3.pix");            // gone
  std::ofstream(kept() / "slot4.pix", std::ios::binary | std::ios::trunc) << "PIX\x02\x0b\xff\x7f\xff\x7f";
  std::ofstream(kept() / "session.txt", std::ios::binary | std::ios::trunc) << "garbage\nCURRENT 5\n";
  std::memset(workspace.slots[2].pixels, 9, PICTURE_BYTES);

  ASSERT_TRUE(restore_session());
  EXPECT_EQ(bytes_of(workspace.slots[0].pixels), first);
  EXPECT_EQ(workspace.slots[2].pixels[0], 9) << "a slot without a file stays as it was";
  EXPECT_EQ(workspace.current_slot, 0) << "a list without its heading is not read";
  EXPECT_STREQ(workspace.slots[0].name, "NONAME1.PIX");
}

TEST_F(SessionTest, NothingKeptNothingRestored) {
  EXPECT_FALSE(restore_session());
  EXPECT_FALSE(fs::exists(kept()));
}

TEST_F(SessionTest, EverySlotsFramesComeBackWithTheCurrentOneAndTheDelay) {
  start_keeping();
  for (int k = 1; k < 4; ++k) {
    new_frame();
    workspace.slots[0].pixels[k] = static_cast<uint8_t>(40 + k);  // each frame its own mark
  }
  previous_frame();
  strip_of(0).delay_ms = 250;
  workspace.current_slot = 2;
  new_frame();
  workspace.slots[2].pixels[PICTURE_BYTES - 1] = 7;
  workspace.current_slot = 0;
  std::vector<std::vector<uint8_t>> frames;
  for (int f = 0; f < 4; ++f) frames.push_back(bytes_of(frame_pixels(0, f)));
  const std::vector<uint8_t> slot3 = bytes_of(frame_pixels(2, 1));
  keep_session();
  ASSERT_TRUE(fs::exists(kept() / "slot1.flc"));
  EXPECT_FALSE(fs::exists(kept() / "slot2.flc")) << "a slot of one frame needs none";

  release_frames();
  strip_of(0).delay_ms = DEFAULT_FRAME_DELAY_MS;
  std::memset(workspace.slots[0].pixels, 0, PICTURE_BYTES);
  ASSERT_TRUE(restore_session());
  ASSERT_EQ(frame_count(0), 4);
  EXPECT_EQ(current_frame(0), 2);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(bytes_of(frame_pixels(0, f)), frames[f]) << "frame " << f + 1;
  EXPECT_EQ(strip_of(0).delay_ms, 250);
  ASSERT_EQ(frame_count(2), 2);
  EXPECT_EQ(bytes_of(frame_pixels(2, 1)), slot3);

  // A damaged FLC: the slot keeps the current frame its PIX file holds.
  std::ofstream(kept() / "slot1.flc", std::ios::binary | std::ios::trunc) << "not an animation";
  ASSERT_TRUE(restore_session());
  EXPECT_EQ(frame_count(0), 1);
  EXPECT_EQ(bytes_of(workspace.slots[0].pixels), frames[2]);
  release_frames();
}
