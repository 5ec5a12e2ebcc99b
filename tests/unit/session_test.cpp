// Keeping the session through the real files of a temporary state
// directory: nothing is written while nothing changed, a change is written
// after a minute of machine time and restores byte for byte (every frame
// too); a damaged session is named as such and skipped; a session of the
// earlier single folder still comes back; Ctrl+R is a step that takes the
// names and the frames with it.
#include "app/session/session.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "app/program.h"
#include "app/session/session_catalogue.h"
#include "history/history.h"
#include "input/input.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_path.h"
#include "machine/pc/records.h"
#include "paint/frame_commands.h"
#include "program_fixture.h"
#include "state/frames.h"
#include "temp_dir.h"
#include "ui/panel.h"

namespace {
namespace fs = std::filesystem;

class SessionTest : public ProgramTest {
 protected:
  void SetUp() override {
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
    history = History{};
    ProgramTest::TearDown();
    fs::remove_all(state_);
  }
  fs::path sessions() const { return fs::path(state_) / "pixorra" / "sessions"; }
  // The one session folder there is.
  fs::path kept() const {
    for (const auto& entry : fs::directory_iterator(sessions())) return entry.path();
    return {};
  }
  // A minute and a little more of machine time, and a query to notice it.
  static void a_minute_passes() {
    delay_ms(61000);
    key_waiting();
  }
  std::string state_;
};

std::vector<uint8_t> bytes_of(const uint8_t* p) { return std::vector<uint8_t>(p, p + PICTURE_BYTES); }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace

TEST_F(SessionTest, AMinuteAfterAChangeTheSessionIsKeptAndRestoresByteForByte) {
  start_keeping();
  a_minute_passes();
  EXPECT_FALSE(fs::exists(sessions())) << "nothing changed, nothing written";

  workspace.slots[2].pixels[PICTURE_BYTES - 1] ^= 0x55;
  workspace.slots[4].palette.rgb[100] = 17;
  std::strcpy(workspace.slots[3].name, "TREE.PCX");
  std::strcpy(workspace.slots[3].directory, "C:\\PICS\\50% OFF");
  workspace.current_slot = 3;
  a_minute_passes();
  ASSERT_TRUE(fs::exists(kept() / "slot5.pix"));
  ASSERT_TRUE(fs::exists(kept() / "session.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(sessions()), fs::directory_iterator{}), 1)
      << "only the run's own folder, no temporary";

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
  stop_keeping();
  reset_records(RecordGroup::the_machine);  // another run, without an own folder yet
  ASSERT_TRUE(restore_session(1));
  for (int i = 0; i < SLOT_COUNT; ++i) {
    EXPECT_EQ(bytes_of(workspace.slots[i].pixels), pixels[i]) << "slot " << i + 1;
    EXPECT_EQ(std::memcmp(workspace.slots[i].palette.rgb, palettes[i].rgb, 768), 0) << "slot " << i + 1;
  }
  EXPECT_STREQ(workspace.slots[3].name, "TREE.PCX");
  EXPECT_STREQ(workspace.slots[3].directory, "C:\\PICS\\50% OFF");
  EXPECT_EQ(workspace.current_slot, 3);
  EXPECT_EQ(std::memcmp(workspace.undo_buffer, workspace.slots[3].pixels, PICTURE_BYTES), 0)
      << "UNDO's snapshot is the picture as it came back";
}

// A folder known by its alias: the next run numbers the aliases afresh, and
// a folder that came beside it takes the number it had, so the session says
// which host folder it was and the slot comes back to that folder.
TEST_F(SessionTest, AFolderKnownByItsAliasComesBackAsTheSameFolder) {
  const fs::path root = make_temp_dir("pixaliasfolder");
  ASSERT_FALSE(root.empty());
  fs::create_directory(root / "Long Folder Name B");
  char dos[1024];
  ASSERT_TRUE(host_to_dos_path((root / "Long Folder Name B").c_str(), dos, sizeof dos));
  ASSERT_NE(std::string(dos).find("LONGFO~1"), std::string::npos) << dos;
  start_keeping();
  std::strcpy(workspace.slots[1].directory, dos);
  workspace.slots[1].pixels[7] ^= 1;
  a_minute_passes();
  ASSERT_TRUE(fs::exists(kept() / "session.txt"));
  stop_keeping();

  fs::create_directory(root / "Long Folder Name A");  // first in byte order: LONGFO~1 in a new run
  std::strcpy(workspace.slots[1].directory, "C:\\");
  reset_records(RecordGroup::the_machine);  // another run, its aliases numbered afresh
  ASSERT_TRUE(restore_session(1));
  HostPath host;
  ASSERT_TRUE(resolve_dos_path(workspace.slots[1].directory, Resolve::Existing, &host)) << workspace.slots[1].directory;
  EXPECT_EQ(fs::path(host_text(host)), root / "Long Folder Name B") << workspace.slots[1].directory;
  fs::remove_all(root);
}

TEST_F(SessionTest, ADamagedSessionIsNamedAndSkippedAndTheOthersStay) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path& folder);
    const char* said;
  } cases[] = {
      {"a picture cut short", [](const fs::path& f) { fs::resize_file(f / "slot2.pix", 20); }, "slot2.pix is damaged"},
      {"a picture gone", [](const fs::path& f) { fs::remove(f / "slot3.pix"); }, "slot3.pix is missing"},
      {"one byte changed",
       [](const fs::path& f) {
         std::string bytes = read_file(f / "slot4.pix");
         bytes[bytes.size() / 2] ^= 1;
         write_file(f / "slot4.pix", bytes);
       },
       "slot4.pix is damaged"},
      {"the list gone", [](const fs::path& f) { fs::remove(f / "session.txt"); }, "session.txt is missing"},
      {"the list without its heading", [](const fs::path& f) { write_file(f / "session.txt", "garbage\nCURRENT 5\n"); },
       "session.txt is damaged"},
      {"a picture the list does not name",
       [](const fs::path& f) {
         std::string text = read_file(f / "session.txt");
         text.erase(text.find("FILE slot5.pix"),
                    text.find('\n', text.find("FILE slot5.pix")) - text.find("FILE slot5.pix") + 1);
         write_file(f / "session.txt", text);
       },
       "slot5.pix is not in session.txt"},
  };
  start_keeping();
  workspace.slots[0].pixels[0] ^= 1;
  keep_session();
  const fs::path newer = kept();
  const std::vector<uint8_t> first = bytes_of(workspace.slots[0].pixels);
  // An older copy of the same session, sound; the folder name is all that orders the two.
  const fs::path older = sessions() / "20000101-000000-1";
  fs::copy(newer, older);
  stop_keeping();
  reset_records(RecordGroup::the_machine);
  int n = 0;
  for (const Case& c : cases) {
    const fs::path damaged = sessions() / ("20991231-235959-" + std::to_string(++n));
    fs::remove_all(damaged);
    fs::copy(older, damaged);
    c.damage(damaged);
    // A session without its list has no place in the order: it counts as the oldest.
    const std::vector<KeptSession> list = kept_sessions(true);
    ASSERT_EQ(list.size(), 3u) << c.what;
    int number = 0;
    while (number < 3 && list[number].folder != damaged.filename().string()) ++number;
    ASSERT_LT(number, 3) << c.what;
    EXPECT_EQ(list[number].damage, c.said) << c.what;

    std::memset(workspace.slots[0].pixels, 9, PICTURE_BYTES);
    EXPECT_FALSE(restore_session(number + 1)) << c.what << ": the damaged one is not restored";
    EXPECT_EQ(workspace.slots[0].pixels[0], 9) << c.what << ": the slots stay as they were";
    ASSERT_TRUE(restore_session(0)) << c.what << ": the newest sound one is";
    EXPECT_EQ(bytes_of(workspace.slots[0].pixels), first) << c.what;
    fs::remove_all(damaged);
  }
}

TEST_F(SessionTest, ASessionOfTheEarlierSingleFolderIsListedAndRestored) {
  start_keeping();
  std::strcpy(workspace.slots[1].name, "OLD.PIX");
  keep_session();
  const std::vector<uint8_t> second = bytes_of(workspace.slots[1].pixels);
  // The earlier layout: pixorra/session/ with a list of names only.
  const fs::path legacy = fs::path(state_) / "pixorra" / "session";
  fs::rename(kept(), legacy);
  fs::remove(legacy / "history.bin");
  write_file(legacy / "session.txt", "PIXORRA SESSION 1\nCURRENT 2\nNAME 2 OLD.PIX\n");
  stop_keeping();
  reset_records(RecordGroup::the_machine);
  std::memset(workspace.slots[1].pixels, 0, PICTURE_BYTES);

  const std::vector<KeptSession> list = kept_sessions(true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].folder, "session");
  EXPECT_EQ(list[0].damage, "");
  ASSERT_TRUE(restore_session(0));
  EXPECT_EQ(bytes_of(workspace.slots[1].pixels), second);
  EXPECT_STREQ(workspace.slots[1].name, "OLD.PIX");
  EXPECT_EQ(workspace.current_slot, 1);
}

TEST_F(SessionTest, CtrlRIsAStepThatTakesTheNamesWithIt) {
  start_keeping();
  std::strcpy(workspace.slots[0].name, "KEPT.PIX");
  keep_session();
  const std::vector<uint8_t> kept_picture = bytes_of(workspace.slots[0].pixels);
  stop_keeping();
  reset_records(RecordGroup::the_machine);
  // Another run, with a picture of its own under its own name.
  program_options.keep = true;
  ASSERT_TRUE(history_start(HISTORY_DEFAULT_LIMIT));
  std::memset(workspace.slots[0].pixels, 5, PICTURE_BYTES);
  std::strcpy(workspace.slots[0].name, "MINE.PIX");
  history_step(0);

  restore_session_command();
  EXPECT_EQ(bytes_of(workspace.slots[0].pixels), kept_picture);
  EXPECT_STREQ(workspace.slots[0].name, "KEPT.PIX");
  EXPECT_TRUE(history_back());
  EXPECT_EQ(workspace.slots[0].pixels[0], 5);
  EXPECT_STREQ(workspace.slots[0].name, "MINE.PIX") << "a SAVE now would not write over KEPT.PIX";
  EXPECT_TRUE(history_forward());
  EXPECT_STREQ(workspace.slots[0].name, "KEPT.PIX");
}

TEST_F(SessionTest, NothingKeptNothingRestored) {
  EXPECT_FALSE(restore_session(0));
  program_options.keep = true;
  restore_session_command();
  EXPECT_STREQ(panel.notice, NOTHING_KEPT_NOTICE);
  EXPECT_FALSE(fs::exists(sessions()));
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
  stop_keeping();
  reset_records(RecordGroup::the_machine);

  release_frames();
  strip_of(0).delay_ms = DEFAULT_FRAME_DELAY_MS;
  std::memset(workspace.slots[0].pixels, 0, PICTURE_BYTES);
  ASSERT_TRUE(restore_session(1));
  ASSERT_EQ(frame_count(0), 4);
  EXPECT_EQ(current_frame(0), 2);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(bytes_of(frame_pixels(0, f)), frames[f]) << "frame " << f + 1;
  EXPECT_EQ(strip_of(0).delay_ms, 250);
  ASSERT_EQ(frame_count(2), 2);
  EXPECT_EQ(bytes_of(frame_pixels(2, 1)), slot3);

  // Ctrl+R in another run with one frame a slot: the kept frames come in
  // as one step of each slot, and Ctrl+Z takes them out again.
  release_frames();
  std::memset(workspace.slots[0].pixels, 3, PICTURE_BYTES);
  program_options.keep = true;
  ASSERT_TRUE(history_start(HISTORY_DEFAULT_LIMIT));
  restore_session_command();
  ASSERT_EQ(frame_count(0), 4);
  EXPECT_EQ(current_frame(0), 2);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(bytes_of(frame_pixels(0, f)), frames[f]) << "Ctrl+R, frame " << f + 1;
  EXPECT_TRUE(history_back());
  EXPECT_EQ(frame_count(0), 1);
  EXPECT_EQ(workspace.slots[0].pixels[0], 3);
  EXPECT_TRUE(history_forward());
  EXPECT_EQ(frame_count(0), 4);
  EXPECT_EQ(bytes_of(frame_pixels(0, 3)), frames[3]);

  // A damaged FLC: the session is damaged and not restored.
  std::ofstream(kept() / "slot1.flc", std::ios::binary | std::ios::trunc) << "not an animation";
  const std::vector<KeptSession> list = kept_sessions(true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].damage, "slot1.flc is damaged");
  EXPECT_FALSE(restore_session(0));
  release_frames();
}
