// Mouse, keyboard and timer: the pointer arithmetic, the clock correction,
// the held-key table, waiting for input.
#include "input/input.h"
#include <gtest/gtest.h>
#include "machine/pc/keyboard.h"
#include "machine/pc/pc.h"
#include "machine/pc/ports.h"
#include "program_fixture.h"

using InputTest = ProgramTest;

TEST_F(InputTest, PollHalvesAcrossAndClampsToTheClipRectangle) {
  struct Case {
    int driver_x, driver_y, start_x, start_y, want_x, want_y;
  } cases[] = {
      {320, 100, 50, 60, 50, 60},     // no motion
      {321, 100, 50, 60, 50, 60},     // one unit across is nothing
      {322, 101, 50, 60, 51, 61},
      {318, 99, 50, 60, 49, 59},
      {30000, 30000, 50, 60, 319, 199},  // far away: stops at the edges
      {-30000, -30000, 50, 60, 0, 0},
  };
  for (const Case& c : cases) {
    input.pointer_x = c.start_x;
    input.pointer_y = c.start_y;
    machine.mouse_x = c.driver_x;
    machine.mouse_y = c.driver_y;
    poll_mouse();
    EXPECT_EQ(input.pointer_x, c.want_x) << c.driver_x;
    EXPECT_EQ(input.pointer_y, c.want_y) << c.driver_y;
    EXPECT_EQ(machine.mouse_x, 320) << "the driver is recentred";
    EXPECT_EQ(machine.mouse_y, 100);
  }
}

TEST_F(InputTest, ButtonsAreTheDriversLowByte) {
  machine.mouse_buttons = 0x102;
  poll_mouse();
  EXPECT_EQ(input.pointer_buttons, 2);
}

TEST_F(InputTest, WithoutAMouseThePointerStays) {
  machine.mouse_present = false;
  reset_mouse();
  input.pointer_x = 10;
  input.pointer_buttons = 0;
  machine.mouse_x = 400;
  machine.mouse_buttons = 1;
  poll_mouse();
  EXPECT_EQ(input.pointer_x, 10);
  EXPECT_EQ(input.pointer_buttons, 0);
}

TEST(ClockCorrection, AdvancesStartByTheTicksAt91PerSecond) {
  struct Case {
    DosTime start;
    uint32_t ticks;
    DosTime want;
  } cases[] = {
      {{10, 20, 30, 40}, 91 * 3600, {11, 20, 30, 40}},  // exactly one hour
      {{10, 20, 30, 40}, 0, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, 60, {10, 20, 31, 5}},         // 60 ticks: 65 hundredths, carried
      {{23, 59, 59, 99}, 91, {0, 0, 0, 99}},           // past midnight
      {{0, 0, 0, 0}, 91 * 86400 + 91, {0, 0, 1, 0}},   // a day and a second
  };
  for (const Case& c : cases) {
    DosTime t = advance_time(c.start, c.ticks);
    EXPECT_EQ(t.hour, c.want.hour) << c.ticks;
    EXPECT_EQ(t.minute, c.want.minute) << c.ticks;
    EXPECT_EQ(t.second, c.want.second) << c.ticks;
    EXPECT_EQ(t.hundredths, c.want.hundredths) << c.ticks;
  }
}

TEST_F(InputTest, StopTimerPutsTheClockRight) {
  // The machine's clock ran five times fast with the timer; after stopping,
  // it reads the start time plus what the tick count measured.
  DosTime start = input.start_time;
  input.tick_count = 91 * 60;
  shut_down();
  DosTime now = dos_get_time();
  DosTime want = advance_time(start, 91 * 60);
  EXPECT_EQ(now.minute, want.minute);
  EXPECT_EQ(now.second, want.second);
  ASSERT_TRUE(init_display(MODE_320x200));  // for TearDown
}

TEST_F(InputTest, TimerRunsAt91TicksASecond) {
  uint32_t before = input.tick_count;
  delay_ms(1000);
  uint32_t ticks = input.tick_count - before;
  EXPECT_GE(ticks, 90u);
  EXPECT_LE(ticks, 92u);
}

TEST_F(InputTest, HeldKeyTableFollowsThePrefixRule) {
  install_key_handler();
  struct Case {
    std::vector<uint8_t> bytes;
    int index;
    bool held;
  } cases[] = {
      {{0x01}, 1, true},          // Esc pressed
      {{0x81}, 1, false},         // and released
      {{0x1D}, 29, true},         // left Ctrl
      {{0xE0, 0x1D}, 157, true},  // right Ctrl: 128 + 29
      {{0xE0, 0x9D}, 157, false},
      {{0xE1, 0x1D, 0x45}, 0x45, true},  // the prefix covers the next code only
  };
  for (const Case& c : cases) {
    for (uint8_t b : c.bytes) machine_keyboard_irq(b);
    EXPECT_EQ(key_held(c.index), c.held) << c.index;
  }
  EXPECT_TRUE(key_held(29)) << "left Ctrl is still down";
  remove_key_handler();
  EXPECT_FALSE(machine_keyboard_hooked());
  // Let go while nobody listened: the next installation starts with no key held.
  install_key_handler();
  EXPECT_FALSE(key_held(29));
  remove_key_handler();
}

TEST_F(InputTest, WaitForInputSwallowsKeysAndWaitsOutButtons) {
  machine_push_key('a');
  machine_push_key(0x4800);  // an extended key: 0, then its scan code
  wait_for_input(0);
  EXPECT_FALSE(key_waiting());

  int64_t before = frontend.now_us();
  wait_for_input(50);
  EXPECT_GE(frontend.now_us() - before, 50000) << "about n milliseconds with nothing pressed";
}

TEST_F(InputTest, ReadKeyGivesZeroThenTheScanCode) {
  machine_push_key(0x4B00);
  machine_push_key(0x1E61);
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 0x4B);
  EXPECT_EQ(read_key(), 'a');
}
