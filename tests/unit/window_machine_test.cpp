// What the window front end stands on, without a window: button changes
// latched between two mouse reads, the screen's place and row heights in
// the window (whole scales, 4:3), typed characters as BIOS key words, and
// timer ticks that reach the program late but all of them and in time for
// anyone who reads the clock.
#include <gtest/gtest.h>
#include <vector>
#include "app/program.h"
#include "video/display.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/frontend/frontend.h"
#include "machine/frontend/window/screen_layout.h"
#include "machine/pc/interrupts.h"
#include "machine/pc/key_codes.h"
#include "machine/pc/mouse.h"
#include "machine/pc/pc.h"

namespace {
std::vector<int> reads(int n) {
  std::vector<int> seen;
  for (int i = 0; i < n; ++i) {
    int b = 0, x = 0, y = 0;
    mouse_read(&b, &x, &y);
    seen.push_back(b);
  }
  return seen;
}
}  // namespace

TEST(LatchedButtons, EveryPressAndReleaseIsSeenByOneRead) {
  struct Case {
    const char* what;
    std::vector<int> host;  // the host's button states between two reads
    std::vector<int> want;  // what the following reads report
  } cases[] = {
      {"a click with no hold", {1, 0}, {1, 0, 0}},
      {"a held button", {1}, {1, 1, 1}},
      {"a right click, then the left held", {2, 0, 1}, {2, 0, 1, 1}},
      {"a release and a new press", {1, 0, 1}, {1, 0, 1, 1}},
      {"nothing new", {}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine_start_null();
    for (int b : c.host) machine_mouse_buttons(b);
    EXPECT_EQ(reads(static_cast<int>(c.want.size())), c.want);
  }
}

TEST(LatchedButtons, AStormOfClicksEndsInTheButtonsHeldNow) {
  machine_start_null();
  for (int i = 0; i < 100; ++i) {
    machine_mouse_buttons(1);
    machine_mouse_buttons(0);
  }
  machine_mouse_buttons(2);
  std::vector<int> seen = reads(BUTTON_QUEUE_LENGTH + 2);
  EXPECT_EQ(seen.front(), 1);
  EXPECT_EQ(seen.back(), 2);
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] == 2) break;
    EXPECT_NE(seen[i], seen[i - 1]) << "each read reports a change until the last state";
  }
}

TEST(ScreenLayout, WholeScalesAndTallerRowsIn4To3) {
  struct Case {
    int w, h, window_w, window_h;
    bool aspect;
    int scale, left, top, width, height;
  } cases[] = {
      {640, 480, 1280, 960, false, 2, 0, 0, 1280, 960},
      {320, 200, 1280, 960, false, 4, 0, 80, 1280, 800},   // letterboxed
      {320, 200, 1280, 960, true, 4, 0, 0, 1280, 960},     // 1.2 times taller: fills 4:3
      {640, 400, 640, 480, true, 1, 0, 0, 640, 480},
      {640, 480, 640, 480, true, 1, 0, 0, 640, 480},       // 480 lines stay square
      {320, 200, 1000, 1000, true, 3, 20, 140, 960, 720},
      {640, 480, 300, 200, false, 1, -170, -140, 640, 480},  // too small a window: scale 1, clipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " in " << c.window_w << "x" << c.window_h);
    ScreenLayout l;
    lay_out_screen(l, c.w, c.h, c.window_w, c.window_h, c.aspect);
    EXPECT_EQ(l.scale, c.scale);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.top, c.top);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
  }
}

TEST(ScreenLayout, RowsAreWholeAndWindowPixelsMapBack) {
  for (int size = 1; size <= 5; ++size) {
    SCOPED_TRACE(size);
    ScreenLayout l;
    lay_out_screen(l, 320, 200, 320 * size, 240 * size, true);
    const int scale = l.scale;
    ASSERT_EQ(scale, size);
    ASSERT_EQ(l.row_top[0], 0);
    ASSERT_EQ(l.row_top[200], l.height);
    for (int y = 0; y < 200; ++y) {
      int rows = l.row_top[y + 1] - l.row_top[y];
      // 1.2 times the scale, as near as whole rows come: never blurred, never skipped.
      EXPECT_GE(rows, 12 * scale / 10) << y;
      EXPECT_LE(rows, (12 * scale + 9) / 10) << y;
      for (int r = l.row_top[y]; r < l.row_top[y + 1]; ++r) ASSERT_EQ(screen_row_at(l, l.top + r), y);
    }
    EXPECT_EQ(screen_column_at(l, l.left + 7 * l.scale + l.scale - 1), 7);
    EXPECT_EQ(screen_column_at(l, l.left - 1), -1) << "left of the picture";
    EXPECT_EQ(screen_row_at(l, l.top + l.height), 200) << "below the picture";
  }
}

TEST(ScreenLayout, TheDefaultScaleFitsTheDesktopWithTheFrame) {
  struct Case {
    int usable_w, usable_h, frame_w, frame_h, scale;
  } cases[] = {
      {1280, 1024, 0, 0, 2},  {1280, 1024, 0, 64, 2}, {1280, 1024, 2, 30, 1},  // 1282 wide does not fit
      {1920, 1053, 0, 30, 2}, {2560, 1440, 0, 0, 3},  {2560, 1410, 0, 30, 2},
      {1600, 1200, 0, 0, 2},  {800, 600, 0, 0, 1},    {320, 200, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scale_that_fits(c.usable_w, c.usable_h, c.frame_w, c.frame_h), c.scale)
        << c.usable_w << "x" << c.usable_h << " frame " << c.frame_w << "x" << c.frame_h;
  }
}

TEST(TypedCharacters, ComeWithTheScanCodeOfTheirUsKey) {
  struct Case {
    int character;
    uint16_t word;
  } cases[] = {
      {'*', 0x092A}, {'/', 0x352F}, {'#', 0x0423}, {'<', 0x333C}, {'>', 0x343E}, {'+', 0x0D2B},
      {'a', 0x1E61}, {'A', 0x1E41}, {' ', 0x3920},          {'~', 0x297E}, {'0', 0x0B30},
      {31, 0},       {127, 0},      {0xE4, 0},  // no code outside printable ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(bios_word_of_character(c.character), c.word) << c.character;
}

// A front end that lets time pass without firing a tick, as the window does
// while nobody listens.
namespace {
int64_t quiet_clock_us = 0;
int64_t quiet_now() { return quiet_clock_us; }
void quiet_query(Query) {}
void quiet_delay(int ms) { quiet_clock_us += int64_t{ms} * 1000; }
void quiet_wait(int64_t t) { quiet_clock_us = t; }
void quiet_moved(int, int) {}
bool asked_on_time = false;
void quiet_on_time(bool on) { asked_on_time = on; }

class LateTicks : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_start_null();
    quiet_clock_us = 0;
    frontend = Frontend{quiet_now, quiet_query, quiet_delay, quiet_wait, quiet_moved, quiet_on_time};
    start_timer();
  }
  void TearDown() override {
    set_music_tick(nullptr);
    set_interrupt_vector(0x1C, nullptr);
    machine_start_null();
  }
};

void count_music() {}
}  // namespace

TEST_F(LateTicks, AreCountedWhenTheTimerIsStopped) {
  quiet_clock_us = 60 * 1000000LL;  // a minute with nobody listening
  EXPECT_EQ(input.tick_count, 0u) << "no tick fired by itself";
  DosTime start = input.start_time;
  stop_timer();
  EXPECT_NEAR(static_cast<double>(input.tick_count), 60 * 91.0, 1) << "every tick due was delivered";
  DosTime now = dos_get_time();
  DosTime want = advance_time(start, input.tick_count);
  EXPECT_EQ(now.minute, want.minute);
  EXPECT_EQ(now.second, want.second);
}

TEST_F(LateTicks, AreCountedWhenTheClockIsRead) {
  DosTime before = dos_get_time();
  quiet_clock_us = 10 * 1000000LL;
  DosTime after = dos_get_time();
  // At 91 ticks a second the BIOS clock runs five times fast: 10 s read as 50.
  int seconds = (after.minute * 60 + after.second) - (before.minute * 60 + before.second);
  EXPECT_NEAR(seconds, 50, 1);
  EXPECT_NEAR(static_cast<double>(input.tick_count), 910, 1);
}

TEST_F(LateTicks, MusicAsksForItsTicksOnTime) {
  EXPECT_FALSE(asked_on_time);
  set_music_tick(count_music);
  EXPECT_TRUE(asked_on_time) << "sound output cannot wait for the program's next call";
  set_music_tick(nullptr);
  EXPECT_FALSE(asked_on_time);
}

// Before the window has shown a frame, a wait for the retrace ends at once
// (the palettes and modes of start-up cost no frames); from the first frame
// shown on, waits keep the display's 70 frames a second again.
TEST(DarkDisplay, WaitsForTheRetraceEndAtOnceUntilTheFirstFrame) {
  machine_start_null();
  machine.frames_running = false;
  const int64_t begin = frontend.now_us();
  for (int i = 0; i < 10; ++i) wait_retrace();
  EXPECT_LT(frontend.now_us() - begin, 100000) << "ten waits took less than a frame each";
  machine_start_frames();
  const int64_t lit = frontend.now_us();
  for (int i = 0; i < 7; ++i) wait_retrace();
  EXPECT_NEAR(static_cast<double>(frontend.now_us() - lit), 100000.0, 15000.0) << "seven frames of 1/70 s";
}
