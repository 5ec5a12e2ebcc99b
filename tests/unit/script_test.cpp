// The script front end's timing rules, driven through the machine's own calls.
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include "machine/dos/dos.h"
#include "machine/frontend/frontend.h"
#include "machine/pc/keyboard.h"
#include "machine/pc/mouse.h"
#include "machine/pc/pc.h"
#include "machine/pc/ports.h"
#include "machine/pc/video.h"
#include "temp_dir.h"

namespace {
// The ASSERT needs a function returning void, and on failure it leaves only this helper, not the
// test that called it. The text has to be loaded before the script front end starts.
void start(const char* text) {
  ASSERT_TRUE(machine_load_script_text(text));
  machine_start_script();
}

bool file_exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f != nullptr) std::fclose(f);
  return f != nullptr;
}

// A folder of the test's own for its shots, gone after it: a shot's file is
// never one another run left or is writing.
struct ShotFolder {
  std::string path = make_temp_dir("pixscript");
  ~ShotFolder() { std::filesystem::remove_all(path); }
  std::string operator/(const char* name) const { return path + "/" + name; }
};
}  // namespace

TEST(Script, AKeyLineWaitsUntilTheProgramReadsTheKey) {
  const ShotFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string shot = folder / "after_key.png";
  start(("key A\nshot " + shot + "\nwait 1000\n").c_str());
  EXPECT_TRUE(console_key_waiting());
  EXPECT_TRUE(console_key_waiting());
  EXPECT_FALSE(file_exists(shot)) << "the key has not been read yet";
  EXPECT_EQ(console_read_key(), 'A');
  console_key_waiting();  // the next query reaches the shot
  EXPECT_TRUE(file_exists(shot));
}

TEST(Script, EachMouseLineIsSeenByExactlyOnePoll) {
  start("mouse 100 50\npress left\nrelease\nwait 1000\n");
  int b = 0, x = 0, y = 0;
  // The mouse counter and the pointer are set apart, because the script line names a pointer
  // position while the program reads counter values. Going from (10, 20) to (100, 50) is a motion
  // of 90 and 30; x counts double, so the poll reads 320 + 180 = 500 and 100 + 30 = 130.
  mouse_set_position(320, 100);
  mouse_pointer_is(10, 20);
  mouse_read(&b, &x, &y);
  EXPECT_EQ(x, 320 + 2 * 90) << "the motion that brings the pointer from 10 to 100";
  EXPECT_EQ(y, 100 + 30);
  EXPECT_EQ(b, 0);
  mouse_read(&b, &x, &y);
  EXPECT_EQ(b, 1);
  mouse_read(&b, &x, &y);
  EXPECT_EQ(b, 0);
}

// A wheel line is a mouse line: the next read reports its notch in the
// buttons' high byte (signed, down positive), the read after it none.
TEST(Script, WheelNotchesComeWithTheButtons) {
  start("wheel down\nwheel up\npress left\nwait 1000\n");
  struct Read {
    int buttons, wheel;
  } reads[] = {{0, 1}, {0, -1}, {1, 0}, {1, 0}};
  for (const Read& r : reads) {
    int b = 0, x = 0, y = 0;
    mouse_read(&b, &x, &y);
    EXPECT_EQ(b & 0xFF, r.buttons);
    EXPECT_EQ(static_cast<int8_t>(b >> 8), r.wheel);
  }
}

// hold LCtrl and RCtrl also set the shift state's Ctrl bit (2), while
// either is held.
TEST(Script, HeldCtrlKeysAreInTheShiftState) {
  start(
      "hold LCtrl\nwait 100\nhold RCtrl\nwait 100\nunhold LCtrl\nwait 100\nunhold RCtrl\nwait 100\nalt down\nwait "
      "1000\n");
  const int want[] = {0x04, 0x04, 0x04, 0x00, 0x08};
  for (int w : want) {
    EXPECT_EQ(bios_shift_state() & 0x0C, w);
    dos_delay(100);  // to the next line
  }
}

// Queries stand in for time here: a line that nobody takes is passed over after enough of them, so
// a script cannot hang on a program that never reads its input.
TEST(Script, APendingLineIsAppliedAfter100000QueriesWithoutATaker) {
  start("key X\nmouse 0 0\npress right\nwait 10\n");
  for (int i = 0; i < 100000; ++i) dos_idle();  // nobody reads the key
  EXPECT_TRUE(console_key_waiting()) << "the key stays in the buffer";
  for (int i = 0; i < 100000; ++i) dos_idle();  // nobody polls the mouse
  int b = 0, x = 0, y = 0;
  mouse_read(&b, &x, &y);
  EXPECT_EQ(b, 2) << "the mouse line was applied; this poll sees the next one";
}

// With a patience of 10, nine queries leave "press left" pending for the poll. Ten more use up the
// mouse line, so the following poll sees "press right". The buttons then read 2 and not 3, as the
// second press does not add to the first.
TEST(Script, PatienceSetsHowLongAPendingLineWaits) {
  start("press left\nmouse 0 0\npress right\n");
  machine_script_patience(10);
  for (int i = 0; i < 9; ++i) dos_idle();
  int b = 0, x = 0, y = 0;
  mouse_read(&b, &x, &y);
  EXPECT_EQ(b, 1) << "nine queries: the line still waited for this poll";
  for (int i = 0; i < 10; ++i) dos_idle();  // the mouse line goes on unread
  mouse_read(&b, &x, &y);
  EXPECT_EQ(b, 2);
}

TEST(Script, WaitLetsVirtualTimePassAndTicksFire) {
  start("wait 1000\nwait 1\n");
  // The interval timer at 91 ticks a second (divisor 13112).
  port_out(0x43, 0x36);
  // The divisor goes out low byte first: 13112 is 0x3338, so 0x38 and then 0x33.
  port_out(0x40, 13112 & 0xFF);
  port_out(0x40, 13112 >> 8);
  // The counter is static so that the lambda needs no capture and can serve as a plain handler. A
  // static is initialised once per process, hence the separate reset for repeated runs.
  static int ticks = 0;
  ticks = 0;
  set_interrupt_vector(0x1C, [] { ++ticks; });
  int64_t before = frontend.now_us();
  dos_delay(1000);
  EXPECT_EQ(frontend.now_us() - before, 1000000);
  EXPECT_EQ(ticks, 90) << "a divisor of 13112 makes 91 ticks last 1.000008 s";
  dos_delay(1);
  EXPECT_EQ(ticks, 91);
  // Without this the counting handler would stay installed after the test.
  set_interrupt_vector(0x1C, nullptr);
}

TEST(Script, RetraceBitComesSeventyTimesASecond) {
  start("wait 100000\n");
  int starts = 0, last = 0;
  int64_t begin = frontend.now_us();
  // The loop ends only because reading the port lets the front end's clock move on. The bit may
  // stay set over several reads, so only its change from clear to set counts as a start.
  while (frontend.now_us() - begin < 1000000) {
    int bit = port_in(0x3DA) & 8;
    if (bit && !last) ++starts;
    last = bit;
  }
  EXPECT_NEAR(starts, 70, 1);
}

// The endless loop runs in a child process, and the front end's own exit is what ends it. The text
// is matched against the child's standard error.
TEST(Script, InputAfterTheLastLineEndsWithStatus3) {
  EXPECT_EXIT(
      {
        start("wait 5\n");
        for (;;) console_key_waiting();
      },
      ::testing::ExitedWithCode(3), "script ended");
}

TEST(Script, ShotsOfTheTextPageAndOfGraphicsModes) {
  const ShotFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string text = folder / "text.png", graphics = folder / "graphics.png";
  start(("shot " + text + "\nwait 1\nshot " + graphics + "\nwait 1\n").c_str());
  dos_console_write("Hello\n");
  dos_idle();
  EXPECT_TRUE(file_exists(text));
  bios_set_video_mode(0x13);
  video_window()[0] = 7;
  dos_delay(2);
  dos_idle();
  EXPECT_TRUE(file_exists(graphics));
}

TEST(Script, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"# comment\n\nwait 5\n", true},       {"click left 3 4\nclick right\n", true},
      {"type hello world\n", true},          {"hold RCtrl\nunhold 157\n", true},
      {"ext 72\ncode 180\n", true},          {"alt down\nalt up\n", true},
      {"wait -1\n", false},                  {"click middle\n", false},
      {"hold Shift\n", false},               {"teleport 1 2\n", false},
      {"mouse 1 2 3\n", false},              {"shot\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(machine_load_script_text(c.text), c.ok) << c.text;
}

TEST(Script, TheWatchdogAbortsARunThatAsksForNoInput) {
  EXPECT_EXIT(
      {
        start("wait 5\n\n# a comment\nkey A\n");
        machine_script_watchdog(1);
        for (int i = 0; i < 10; ++i) console_key_waiting();  // reaches the key line
        for (;;) pause();  // hangs without asking for input
      },
      ::testing::KilledBySignal(SIGABRT), "no input query for 1 s, at line 4");
  EXPECT_EXIT(
      {
        start("wait 3000\n");
        machine_script_watchdog(1);
        for (;;) console_key_waiting();  // asks all the time: no hang, the script ends
      },
      ::testing::ExitedWithCode(3), "script ended");
}
