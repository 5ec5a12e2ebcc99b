// The music layer: the module reader keeps to its member's window inside an
// archive as in a file of its own, and a short play through the WAV writer
// gives a valid, non-silent file.
#include "sound/music.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "files/lookup/archive_format.h"
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "sound/module_reader.h"
#include "temp_dir.h"

namespace {
void put32(std::string& s, int32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Header and data grow side by side and are joined at the end, so offsets must already count the
// whole directory. With "abc" first, the second member starts at offset + 3.
std::string archive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string head = "OO", data;
  put32(head, static_cast<int32_t>(members.size()));
  int32_t offset = ARCHIVE_HEADER_BYTES + ARCHIVE_ENTRY_BYTES * static_cast<int32_t>(members.size());
  for (const auto& [name, contents] : members) {
    std::string stored(ARCHIVE_NAME_BYTES, '\0');
    for (size_t i = 0; i < name.size(); ++i) stored[i] = static_cast<char>(archive_name_byte(name[i]));
    head += stored;
    put32(head, offset + static_cast<int32_t>(data.size()));
    put32(head, static_cast<int32_t>(contents.size()));
    data += contents;
  }
  return head + data;
}

// A file that cannot be opened gives an empty string, not a failure, so the tests check the size
// of a recording before reading its fields.
std::string read_host(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The WAV header's fields, little-endian.
uint32_t le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  // Starts at the highest byte and shifts it up as the lower ones follow: 44 AC 00 00 gives
  // 0xAC44, which is 44100. The caller makes sure that all the bytes are there.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

// The temporary directory serves as current directory and as data directory at once. TearDown
// closes the sound before deleting the files, also for tests that have closed it already, so
// sound_close must bear a second call.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_start_null();
    root = make_temp_dir("pixorra-music-");
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(enter_host_dir(root));
    setenv("PIXORRA_DATA", root.c_str(), 1);  // no data directory's archives
    // Each byte's value is its own position, so a byte read back tells where the reader stood.
    for (int i = 0; i < 100; ++i) tune += static_cast<char>(i);
  }
  void TearDown() override {
    sound_close();
    std::string command = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void write_host(const std::string& name, const std::string& bytes) {
    std::ofstream(root + "/" + name, std::ios::binary) << bytes;
  }
  std::string root, tune;
};

}  // namespace

// The same steps run on a member with neighbours on both sides and on a plain file. Position 0 and
// the end must be the member's own, so the archived tune ends at 100 although "zzzz" follows it
// directly.
TEST_F(MusicTest, ReaderKeepsToTheMemberWindow) {
  write_host("DATA.ONE", archive({{"FIRST.BIN", "abc"}, {"TUNE.MOD", tune}, {"LAST.BIN", "zzzz"}}));
  write_host("DISK.MOD", tune + "zzzz");
  struct Case {
    const char* name;
    long length;
  } cases[] = {{"tune.mod", 100}, {"DISK.MOD", 104}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleReader r;
    ASSERT_TRUE(open_module_reader(r, c.name));
    MREADER* m = &r.core;
    EXPECT_EQ(m->Tell(m), 0);
    char buffer[20];
    ASSERT_TRUE(m->Read(m, buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), tune.substr(0, 10));
    EXPECT_EQ(m->Tell(m), 10);
    EXPECT_EQ(m->Seek(m, 50, SEEK_SET), 0);
    EXPECT_EQ(m->Get(m), 50);
    // Get has moved the position from 50 to 51, so going back 11 lands on 40.
    EXPECT_EQ(m->Seek(m, -11, SEEK_CUR), 0);
    EXPECT_EQ(m->Tell(m), 40);
    EXPECT_FALSE(m->Eof(m));
    EXPECT_EQ(m->Seek(m, -1, SEEK_SET), -1);  // before the member's first byte
    EXPECT_EQ(m->Seek(m, -4, SEEK_END), 0);
    EXPECT_EQ(m->Tell(m), c.length - 4);
    // A read across the end takes what the member holds, zeros the rest and fails.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(m->Read(m, buffer, 8));
    // The last four bytes are 96 to 99 for the archived tune and "zzzz" for the disk file. Were
    // the window ignored, the archived tune would show LAST.BIN's "zzzz" in the second half of the
    // buffer instead of zeros.
    std::string whole = tune + "zzzz";
    EXPECT_EQ(std::string(buffer, 4), whole.substr(c.length - 4, 4));
    EXPECT_EQ(std::string(buffer + 4, 4), std::string(4, '\0'));
    EXPECT_TRUE(m->Eof(m));
    EXPECT_EQ(m->Get(m), EOF);
    EXPECT_EQ(m->Tell(m), c.length);
    close_module_reader(r);
  }
}

TEST_F(MusicTest, ReaderOfAMissingFile) {
  ModuleReader r;
  EXPECT_FALSE(open_module_reader(r, "NOWHERE.MOD"));
}

TEST_F(MusicTest, ShortPlayFromAnArchiveWritesSound) {
  write_host("AUDIO.ONE", archive({{"OTHER.BIN", "abc"},
                                   {"TEST.MOD", read_host(PIXORRA_SOURCE_DIR "/assets/test.mod")}}));
  std::string wav = root + "/out.wav";
  ASSERT_TRUE(set_audio_output("wav:" + wav, true));
  ASSERT_TRUE(sound_open("TEST.MOD", 0, 4, 44100));
  EXPECT_EQ(sound.music_channels, 4 + 4);
  music_start(true, 100);
  EXPECT_TRUE(music_playing());
  for (int i = 0; i < 12; ++i) sound_tick();
  music_stop();
  EXPECT_TRUE(music_playing());  // until the next tick
  sound_tick();
  EXPECT_FALSE(music_playing());
  // Closing comes before the file is read, because the sizes in its header are compared with the
  // finished length.
  sound_close();
  EXPECT_FALSE(sound.music_ready);

  std::string file = read_host(wav);
  ASSERT_GT(file.size(), 44u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  // The RIFF size leaves out the 8 bytes of the tag and of the size itself; the data size further
  // down leaves out the whole 44-byte header.
  EXPECT_EQ(le(file, 4, 4), file.size() - 8);
  EXPECT_EQ(le(file, 22, 2), 2u);      // stereo
  EXPECT_EQ(le(file, 24, 4), 44100u);  // rate
  EXPECT_EQ(le(file, 34, 2), 16u);     // bits
  EXPECT_EQ(file.substr(36, 4), "data");
  EXPECT_EQ(le(file, 40, 4), file.size() - 44);
  long loud = 0;
  for (size_t i = 44; i + 1 < file.size(); i += 2) {
    // The cast to 16 bits brings the sign back: FF FF is read as 65535 and becomes -1. Without it
    // quiet negative samples would count as loud.
    int sample = static_cast<int16_t>(le(file, i, 2));
    if (std::abs(sample) > 1000) ++loud;
  }
  EXPECT_GT(loud, 1000);
}

// The WAV writer has no clock: the recording holds as much sound as the
// (here virtual) time the music played, not a buffer at every tick.
TEST_F(MusicTest, RecordingLastsAsLongAsTheMusicPlayed) {
  write_host("TEST.MOD", read_host(PIXORRA_SOURCE_DIR "/assets/test.mod"));
  std::string wav = root + "/out.wav";
  ASSERT_TRUE(set_audio_output("wav:" + wav, true));
  start_timer();
  ASSERT_TRUE(sound_open("TEST.MOD", 0, 4, 44100));
  music_start(true, 100);
  delay_ms(20000);
  music_stop();
  // A stop takes effect at the next tick, so time has to pass before the close. The extra 100 ms
  // are well within the tolerance below.
  delay_ms(100);
  sound_close();
  stop_timer();
  std::string file = read_host(wav);
  ASSERT_GT(file.size(), 44u);
  EXPECT_EQ(le(file, 40, 4), file.size() - 44);
  // Two channels of two bytes make 4 bytes a frame, or 176400 a second, so 20 seconds are 3528000
  // bytes. The 5 per cent allowed is one second either way.
  double seconds = static_cast<double>(file.size() - 44) / (44100 * 4);
  EXPECT_NEAR(seconds, 20.0, 20.0 * 0.05);
}

// A missing module and a failed driver leave different states: here music_ready stays true, and
// the second sound_open succeeds without a sound_close in between.
TEST_F(MusicTest, MissingModuleKeepsTheLibraryReady) {
  ASSERT_TRUE(set_audio_output("none", false));
  EXPECT_FALSE(sound_open("TEST.MOD", 0, 4, 44100));
  EXPECT_TRUE(sound.music_ready);  // the next try only loads the module again
  write_host("TEST.MOD", read_host(PIXORRA_SOURCE_DIR "/assets/test.mod"));
  EXPECT_TRUE(sound_open("TEST.MOD", 0, 4, 44100));
  EXPECT_NE(sound.music_module.load(), nullptr);
}

// The option "auto" without the script front end selects a real device, so the device number
// counts. The failure must leave music_ready false, so that a later call starts the driver afresh
// and "none" can still succeed.
TEST_F(MusicTest, DriverThatCannotStartLeavesNothingSetUp) {
  write_host("TEST.MOD", read_host(PIXORRA_SOURCE_DIR "/assets/test.mod"));
  ASSERT_TRUE(set_audio_output("auto", false));
  constexpr int NO_SUCH_DEVICE = 99;
  EXPECT_FALSE(sound_open("TEST.MOD", NO_SUCH_DEVICE, 4, 44100));
  EXPECT_FALSE(sound.music_ready);
  EXPECT_FALSE(sound_open("TEST.MOD", NO_SUCH_DEVICE, 4, 44100));  // tried again, fails again
  ASSERT_TRUE(set_audio_output("none", false));
  EXPECT_TRUE(sound_open("TEST.MOD", 0, 4, 44100));
}

// A recording that cannot be made is said on standard error; the music
// plays all the same, silently, and no file is left where none could be.
TEST_F(MusicTest, UnwritableRecordingPlaysSilently) {
  write_host("TEST.MOD", read_host(PIXORRA_SOURCE_DIR "/assets/test.mod"));
  const std::string wav = root + "/no/such/dir/out.wav";
  ASSERT_TRUE(set_audio_output("wav:" + wav, true));
  // Only sound_open runs under the capture, since it is the call that tries to create the file,
  // prints the message and falls back to AudioOutput::Silent.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(sound_open("TEST.MOD", 0, 4, 44100));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("pixorra: " + wav + ": cannot write the recording"), std::string::npos) << said;
  EXPECT_EQ(sound.output, AudioOutput::Silent);
  music_start(true, 100);
  EXPECT_TRUE(music_playing());
  sound_close();
  EXPECT_FALSE(std::filesystem::exists(wav));
}

// The refused option is expected to leave WavFile, which is also what the row before it sets, so
// the order of these two rows matters.
TEST(AudioOutput, OptionChoosesTheOutput) {
  struct Case {
    const char* option;
    bool headless;
    bool ok;
    AudioOutput output;
  } cases[] = {
      {"auto", false, true, AudioOutput::Device},
      {"auto", true, true, AudioOutput::Silent},  // no device in the script front end
      {"none", false, true, AudioOutput::Silent},
      {"wav:a.wav", true, true, AudioOutput::WavFile},
      {"wav:a,b.wav", false, false, AudioOutput::WavFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(set_audio_output(c.option, c.headless), c.ok);
    EXPECT_EQ(sound.output, c.output);
  }
  // The choice is kept in the global sound and outlives this test, so it is put back to silent.
  set_audio_output("none", true);
}
