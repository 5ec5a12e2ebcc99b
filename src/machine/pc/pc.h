// The emulated PC's state, shared by the devices and the two front ends.
// Internal to the machine.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include "machine/pc/interrupts.h"

constexpr int VRAM_BYTES = 5 * 65536;  // enough for 640 x 480 in 64 KB banks
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
constexpr int PIT_CLOCK_HZ = 1193182;
constexpr int RETRACE_HZ = 70;
constexpr int64_t RETRACE_LENGTH_US = 1000;  // bit 3 of 3DAh stays set this long per frame

// The 70 Hz frames of the display: frame k starts at retrace_frame_start(k).
inline int64_t retrace_frame_start(int64_t k) { return k * 1000000 / RETRACE_HZ; }
inline int64_t retrace_frame_of(int64_t t) {
  int64_t k = t * RETRACE_HZ / 1000000;
  while (retrace_frame_start(k + 1) <= t) ++k;
  return k;
}

// What a machine call asks the front end about; every one of them is an input
// or timing query in the sense of the script format.
enum class Query { Mouse, KeyTest, KeyRead, Shift, Idle, Clock, Retrace };

// Queries that ask for input (as opposed to timing).
inline bool is_input_query(Query q) {
  return q == Query::Mouse || q == Query::KeyTest || q == Query::KeyRead || q == Query::Shift;
}

// The front end behind the machine.
struct Frontend {
  int64_t (*now_us)();                  // machine time since start
  void (*query)(Query q);               // an input or timing query
  void (*delay_ms)(int ms);
  void (*wait_until_us)(int64_t t);     // sleep / advance the clock to t
  void (*pointer_moved)(int x, int y);
  void (*ticks_on_time)(bool on_time);  // the 1Ch hook wants its ticks as they fall due
};

constexpr int BUTTON_QUEUE_LENGTH = 16;

// The devices' registers and the BIOS data: everything a reset puts back,
// each field to the value given here.
struct MachineRegisters {
  // Video.
  int video_mode = 3;  // BIOS mode, or 0x100 / 0x101 through the VBE kit
  int bank = 0;
  uint8_t dac[768] = {};
  int dac_index = 0, dac_component = 0;
  int last_status = -1;  // the previous value read from 3DAh
  int vbe_version = 0x0200;
  // The display's frames: frame k starts at frame_origin_us plus
  // retrace_frame_start(k).  Until frames_running, no frame has been shown
  // (the window is still dark): a wait for the retrace ends at once and the
  // frames start from there.
  int64_t frame_origin_us = 0;
  bool frames_running = true;

  // Text page: where the next character goes.
  int text_row = 0, text_column = 0;
  bool text_cursor_hidden = false;

  // Mouse driver.
  bool mouse_present = true;
  int mouse_x = 320, mouse_y = 100;
  int mouse_buttons = 0;  // the buttons held now
  int mouse_wheel = 0;    // wheel notches no read has reported yet, positive towards the user
  int hint_x = 0, hint_y = 0;  // where the program's pointer stands
  // Button states the host went through that no read has reported yet,
  // oldest first, and the state the last read reported.
  uint8_t button_queue[BUTTON_QUEUE_LENGTH] = {};
  int button_queue_length = 0;
  int buttons_reported = 0;

  // Keyboard: BIOS buffer of (scan << 8 | character) words, getch's pending scan code.
  std::deque<uint16_t> keys;
  int pending_scan = -1;
  int shift_state = 0;
  uint8_t port60 = 0;
  uint64_t keys_read = 0;  // words taken out of the BIOS buffer so far

  // Interval timer channel 0 and the BIOS tick count behind the time of day.
  int pit_divisor = 65536;
  int pit_write_phase = 0;  // 0: low byte next, 1: high byte next
  int pit_low = 0;
  int64_t pit_epoch_us = 0;  // when the current rate began
  int64_t pit_ticks = 0;     // ticks fired since the epoch
  int64_t time_base = 0;     // hundredths since midnight at the last set
  int64_t time_ticks = 0;    // BIOS ticks since the last set

  uint32_t rand_state = 1;
};

// What the timer thread reads while the program runs: the interrupt vectors
// and the timer's requests.  Ticks fire when the front end next runs the
// timer, all that are due.
struct MachineLines {
  std::atomic<InterruptHandler> vector_09{nullptr};
  std::atomic<InterruptHandler> vector_1c{nullptr};
  std::atomic<bool> ticks_on_time{false};  // the 1Ch hook asked for its ticks on time
  std::atomic<uint64_t> alarm_tick{0};     // set_timer_alarm: wake when ticks_fired reaches it (0: none)
};

struct MachineState : MachineRegisters {
  MachineLines lines;
  // Video memory and the text page have no initialisers: the record lives
  // in static storage, already zero, and a constructor that cleared them
  // again would touch every page of video memory at start-up.  A reset
  // clears them (video memory only when it was written).
  uint8_t vram[VRAM_BYTES];
  bool vram_written = false;  // video memory was handed out for writing since it was last cleared
  uint8_t text_chars[TEXT_ROWS][TEXT_COLUMNS];
  uint8_t text_attrs[TEXT_ROWS][TEXT_COLUMNS];

  // Counters that only move on, a reset included: the window compares the
  // screen with what it shows only after one of them moved.
  std::atomic<uint32_t> dac_version{0};
  uint32_t screen_version = 0;  // video memory handed out for writing, a mode set, the text page written
  std::atomic<uint64_t> ticks_fired{0};  // every tick so far, at any rate

  // hook_lock keeps two threads from running the 1Ch hook at once.
  std::mutex timer_lock;
  std::mutex hook_lock;
};

extern MachineState machine;
extern Frontend frontend;

// The BIOS clock: the time of day is `hundredths` since midnight (taken
// modulo a day) from now on.
void machine_set_time_of_day(int64_t hundredths);
// The display's frames follow from now on (see frames_running): the window
// calls it once it has shown the program's first frame.
void machine_start_frames();
// Fires the timer ticks due by time t (machine time); calls the 1Ch hook.
void machine_run_timer(int64_t t);
// Fires the ticks due by the front end's present time, unless another
// thread is firing ticks at this moment.
void machine_catch_up_timer();
// The next tick's time.
int64_t machine_next_tick_us();
// When the program's timer alarm falls due; INT64_MAX when none is set or it has passed.
int64_t machine_alarm_us();
// The host's mouse buttons are now `buttons`; each state is kept until a
// read has reported it.
void machine_mouse_buttons(int buttons);
// The host's mouse wheel turned by `notches` (positive towards the user);
// the next read reports them.
void machine_mouse_wheel(int notches);
// Puts a key word into the BIOS buffer.
void machine_push_key(uint16_t word);
// Raises IRQ 1 with a scan-code byte for the program's interrupt-9 handler;
// false when none is installed.
bool machine_keyboard_irq(uint8_t scan_byte);
// Whether the program hooked interrupt 9.
bool machine_keyboard_hooked();
// Clears video memory (only when something may have been written to it,
// so that pages nobody used stay untouched).
void machine_clear_vram();
// Clears the text page.
void machine_clear_text();
// The standard 16 text colours, 8 bits per component.
extern const uint8_t TEXT_COLOURS[16][3];
// Puts the machine and its host services back to power-on state: every
// record of the machine group (machine/pc/records.h).  Each front end's
// start calls it.
void machine_reset();
