// The devices of the emulated PC: video BIOS and VBE kit, DAC, status port,
// mouse driver, keyboard BIOS and controller, interval timer, DOS time,
// console, delay, clock and the run-time library's generator.  Waiting and
// input go through the front end, which sleeps (window) or advances its
// virtual clock (script) when nothing has changed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "machine/dos.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "machine/ports.h"
#include "machine/state.h"
#include "machine/video.h"

// Plays the PC's hardware out of one shared `machine` record, which port writes and BIOS or DOS
// calls change at once. Input calls ask `frontend` for news before they look at the key queue, the
// mouse or the shift state, so the front end decides how time passes and when events arrive. Port
// writes set the timer's divisor; machine_run_timer then counts the ticks that have fallen due and
// calls the hooked 1Ch handler for each. timer_lock guards the divisor and the counts shared with
// the time of day, and is released before a handler runs.
MachineState machine;

namespace {
int64_t null_now() { return 0; }
void null_query(Query) {}
void null_delay(int) {}
void null_wait(int64_t) {}
void null_pointer(int, int) {}
}  // namespace

// With these defaults time stands at 0 and queries, delays and waits return at once.
Frontend frontend = {null_now, null_query, null_delay, null_wait, null_pointer};

const uint8_t TEXT_COLOURS[16][3] = {
    {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

void machine_reset() {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  machine.video_mode = 3;
  machine.bank = 0;
  std::memset(machine.vram, 0, sizeof machine.vram);
  std::memset(machine.dac, 0, sizeof machine.dac);
  machine.dac_index = machine.dac_component = 0;
  // Counts on instead of starting again, so a version noted before the reset no longer matches.
  machine.dac_version++;
  // Neither 0 nor 8, the two values the status port can give, so the first read after a reset
  // returns without waiting.
  machine.last_status = -1;
  machine.vbe_version = 0x0200;
  std::memset(machine.text_chars, ' ', sizeof machine.text_chars);
  std::memset(machine.text_attrs, 7, sizeof machine.text_attrs);
  machine.text_row = machine.text_column = 0;
  machine.text_cursor_hidden = false;
  machine.mouse_present = true;
  machine.mouse_x = 320;
  machine.mouse_y = 100;
  machine.mouse_buttons = 0;
  machine.hint_x = machine.hint_y = 0;
  machine.keys.clear();
  machine.pending_scan = -1;
  machine.shift_state = 0;
  machine.port60 = 0;
  machine.keys_read = 0;
  machine.vector_09 = nullptr;
  machine.vector_1c = nullptr;
  // The full 16-bit count, about 18.2 ticks a second.
  machine.pit_divisor = 65536;
  machine.pit_write_phase = 0;
  machine.pit_epoch_us = 0;
  machine.pit_ticks = 0;
  machine.time_base = 0;
  machine.time_ticks = 0;
  machine.rand_state = 1;
}

// ---- Video -----------------------------------------------------------------

namespace {
// The DAC contents after a mode set: the 16 text colours, then a grey ramp.
void load_default_dac() {
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      // The DAC holds 6 bits a colour, so 170 becomes 42 and 255 becomes 63. The greys run from 0
      // at register 16 to 239 * 63 / 239 = 63 at register 255.
      machine.dac[3 * i + c] = i < 16 ? static_cast<uint8_t>(TEXT_COLOURS[i][c] >> 2)
                                      : static_cast<uint8_t>((i - 16) * 63 / 239);
    }
  }
  machine.dac_version++;
}
}  // namespace

void machine_clear_text() {
  std::memset(machine.text_chars, ' ', sizeof machine.text_chars);
  std::memset(machine.text_attrs, 7, sizeof machine.text_attrs);
  machine.text_row = machine.text_column = 0;
}

void bios_set_video_mode(int mode) {
  // Any mode but 13h ends up as text mode 3; the VBE modes are set by vbe_set_mode.
  machine.video_mode = mode == 0x13 ? 0x13 : 3;
  machine.bank = 0;
  std::memset(machine.vram, 0, sizeof machine.vram);
  if (machine.video_mode == 3) {
    machine_clear_text();
    machine.text_cursor_hidden = false;
  }
  load_default_dac();
}

void bios_set_cursor_shape(int start_line, int) {
  // Bit 5 of the start line switches the cursor off; a start line of 16 or more counts as hidden
  // too.
  machine.text_cursor_hidden = (start_line & 0x20) != 0 || start_line >= 0x10;
}

void bios_read_dac_block(int first, int count, uint8_t* rgb) {
  for (int i = 0; i < count; ++i) {
    // Wraps past the last register: first = 250 with count = 10 reads 250 to 255 and then 0 to 3.
    // The caller's buffer must hold 3 * count bytes.
    int reg = (first + i) & 0xFF;
    std::memcpy(rgb + 3 * i, machine.dac + 3 * reg, 3);
  }
}

uint8_t* video_window() {
  // The bank counts only in VBE modes; mode 13h and text mode see the first 64 KB.
  int bank = machine.video_mode >= 0x100 ? machine.bank : 0;
  return machine.vram + bank * 65536;
}

int vbe_version() { return machine.vbe_version; }

bool vbe_set_mode(int mode) {
  // A refused mode leaves the current mode, the picture and the palette as they were.
  if (mode != 0x100 && mode != 0x101) return false;
  machine.video_mode = mode;
  machine.bank = 0;
  std::memset(machine.vram, 0, sizeof machine.vram);
  load_default_dac();
  return true;
}

void vbe_select_bank(int bank) {
  // video_window adds bank * 65536 to vram unchecked, so a bank outside the array must stop here.
  if (bank < 0 || bank >= VRAM_BYTES / 65536) {
    std::fprintf(stderr, "VBE: bank %d out of range\n", bank);
    std::exit(1);
  }
  machine.bank = bank;
}

void vbe_text_mode() { bios_set_video_mode(3); }

// ---- Ports -----------------------------------------------------------------

namespace {
int64_t frame_start(int64_t frame) { return retrace_frame_start(frame); }
int64_t frame_of(int64_t t) { return retrace_frame_of(t); }

// Bit 3 of the input status register at time t.
int retrace_bit(int64_t t) { return t - frame_start(frame_of(t)) < RETRACE_LENGTH_US ? 8 : 0; }

// The time the retrace bit next changes after t.
int64_t next_retrace_change(int64_t t) {
  int64_t start = frame_start(frame_of(t));
  if (t < start + RETRACE_LENGTH_US) return start + RETRACE_LENGTH_US;
  return frame_start(frame_of(t) + 1);
}

uint8_t read_status() {
  int64_t t = frontend.now_us();
  int bit = retrace_bit(t);
  // The same answer twice running means that the program is waiting for the bit to change, so one
  // call sleeps until it does. With 0 returned last and still 0 now, the wait runs to the start of
  // the next frame and the read gives 8. The clock is then read again, so the bit matches the time
  // really reached.
  if (bit == machine.last_status) {
    frontend.wait_until_us(next_retrace_change(t));
    bit = retrace_bit(frontend.now_us());
  } else {
    frontend.query(Query::Retrace);
  }
  machine.last_status = bit;
  return static_cast<uint8_t>(bit);
}

void write_pit(int port, uint8_t value) {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  if (port == 0x43) {
    // The top two bits of the control word choose the channel. For channel 0 the next byte is
    // again taken as the low half, even if a divisor was left half written.
    if ((value & 0xC0) == 0) machine.pit_write_phase = 0;  // channel 0
    return;
  }
  // The divisor comes low byte first: 37h and then 33h make 3337h = 13111, or 91 ticks a second.
  // Nothing changes until the high byte arrives.
  if (machine.pit_write_phase == 0) {
    machine.pit_low = value;
    machine.pit_write_phase = 1;
    return;
  }
  machine.pit_write_phase = 0;
  int divisor = machine.pit_low | (value << 8);
  // Zero stands for 65536, as on the real chip; stop_timer relies on this to restore the standard
  // rate.
  machine.pit_divisor = divisor == 0 ? 65536 : divisor;
  // Ticks are counted afresh from this moment, since the old count times the new divisor would put
  // the next tick at a wrong time.
  machine.pit_epoch_us = frontend.now_us();
  machine.pit_ticks = 0;
}
}  // namespace

void port_out(int port, uint8_t value) {
  switch (port) {
    case 0x3C8:
      machine.dac_index = value;
      machine.dac_component = 0;
      break;
    case 0x3C9:
      // Three writes fill one register in the order red, green, blue, and then the index moves on
      // by itself, from 255 back to 0. A palette can so be sent after a single write to 3C8h.
      machine.dac[3 * machine.dac_index + machine.dac_component] = value & 63;
      if (++machine.dac_component == 3) {
        machine.dac_component = 0;
        machine.dac_index = (machine.dac_index + 1) & 0xFF;
      }
      machine.dac_version++;
      break;
    case 0x40:
    case 0x43:
      write_pit(port, value);
      break;
    default:  // 20h end of interrupt, 64h controller commands: nothing to model
      break;
  }
}

uint8_t port_in(int port) {
  switch (port) {
    case 0x3DA: return read_status();
    case 0x60: return machine.port60;
    case 0x64: return 0;  // input buffer empty: the controller takes commands at once
    default: return 0xFF;
  }
}

// ---- Interrupts and the timer ---------------------------------------------

InterruptHandler get_interrupt_vector(int number) {
  if (number == 0x09) return machine.vector_09;
  if (number == 0x1C) return machine.vector_1c;
  return nullptr;
}

void set_interrupt_vector(int number, InterruptHandler handler) {
  if (number == 0x09) machine.vector_09 = handler;
  if (number == 0x1C) machine.vector_1c = handler;
}

int64_t machine_next_tick_us() {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  int64_t n = machine.pit_ticks + 1;
  // Worked out from the epoch and not from the last tick, so rounding does not add up. With
  // divisor 13111 and a clock of 1193182 Hz the first tick is due at 10988 us and the tenth at
  // 109882, not 109880.
  return machine.pit_epoch_us + n * machine.pit_divisor * 1000000 / PIT_CLOCK_HZ;
}

// Catches up on every tick due by t, one at a time, so a late call still gives the handler its
// full number of ticks.
void machine_run_timer(int64_t t) {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(machine.timer_lock);
      int64_t n = machine.pit_ticks + 1;
      int64_t due = machine.pit_epoch_us + n * machine.pit_divisor * 1000000 / PIT_CLOCK_HZ;
      if (due > t) return;
      machine.pit_ticks = n;
      machine.time_ticks++;
    }
    // Called with the lock released: a handler that asked for the DOS time would otherwise wait
    // for a mutex its own thread holds.
    InterruptHandler hook = machine.vector_1c;
    if (hook != nullptr) hook();
  }
}

// ---- Mouse -------------------------------------------------------------------

int mouse_reset() {
  machine.mouse_x = 320;
  machine.mouse_y = 100;
  return machine.mouse_present ? 2 : 0;
}

void mouse_read(int* buttons, int* x, int* y) {
  frontend.query(Query::Mouse);
  *buttons = machine.mouse_buttons;
  *x = machine.mouse_x;
  *y = machine.mouse_y;
}

void mouse_set_position(int x, int y) {
  machine.mouse_x = x;
  machine.mouse_y = y;
}

// Only notes where the program has its pointer, while mouse_pointer_moved also tells the front end
// that the program has put it there.
void mouse_pointer_is(int x, int y) {
  machine.hint_x = x;
  machine.hint_y = y;
}

void mouse_pointer_moved(int x, int y) {
  machine.hint_x = x;
  machine.hint_y = y;
  frontend.pointer_moved(x, y);
}

// ---- Keyboard ----------------------------------------------------------------

void machine_push_key(uint16_t word) {
  // With 64 keys waiting, further ones are dropped.
  if (machine.keys.size() < 64) machine.keys.push_back(word);
}

bool machine_keyboard_hooked() { return machine.vector_09.load() != nullptr; }

bool machine_keyboard_irq(uint8_t scan_byte) {
  InterruptHandler handler = machine.vector_09;
  if (handler == nullptr) return false;
  // Stored before the call, because the handler fetches the byte through port 60h. A result of
  // false means that no handler took it.
  machine.port60 = scan_byte;
  handler();
  return true;
}

bool console_key_waiting() {
  // The second half of a key already begun counts as waiting, so a loop that empties the keys does
  // not leave it behind.
  if (machine.pending_scan >= 0) return true;
  frontend.query(Query::KeyTest);
  return !machine.keys.empty();
}

int console_read_key() {
  if (machine.pending_scan >= 0) {
    int scan = machine.pending_scan;
    machine.pending_scan = -1;
    return scan;
  }
  while (machine.keys.empty()) frontend.query(Query::KeyRead);
  uint16_t word = machine.keys.front();
  machine.keys.pop_front();
  machine.keys_read++;
  int character = word & 0xFF;
  // The low byte is the character, the high byte the scan code. F1, 3B00h, gives 0 now and 3Bh =
  // 59 on the next call, which read_key_event joins to 256 + 59 = 315. Keys with E0h as their
  // character are split in the same way.
  if (character == 0 || character == 0xE0) {
    machine.pending_scan = word >> 8;
    return 0;
  }
  return character;
}

int bios_shift_state() {
  frontend.query(Query::Shift);
  return machine.shift_state;
}

// ---- DOS and the run-time library -------------------------------------------

namespace {
constexpr int64_t HUNDREDTHS_PER_DAY = 24LL * 60 * 60 * 100;
}

DosTime dos_get_time() {
  int64_t ticks, base;
  {
    std::lock_guard<std::mutex> hold(machine.timer_lock);
    ticks = machine.time_ticks;
    base = machine.time_base;
  }
  // A tick counts as 65536 clocks, about 5.49 hundredths, whatever the divisor. At 91 ticks a
  // second the clock so gains 4.99 seconds in each real one, which stop_timer makes good by
  // setting the time.
  int64_t h = (base + ticks * 65536 * 100 / PIT_CLOCK_HZ) % HUNDREDTHS_PER_DAY;
  DosTime t;
  t.hundredths = static_cast<uint8_t>(h % 100);
  t.second = static_cast<uint8_t>(h / 100 % 60);
  t.minute = static_cast<uint8_t>(h / 6000 % 60);
  t.hour = static_cast<uint8_t>(h / 360000);
  return t;
}

void dos_set_time(DosTime t) {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  machine.time_base = ((t.hour * 60LL + t.minute) * 60 + t.second) * 100 + t.hundredths;
  machine.time_base %= HUNDREDTHS_PER_DAY;
  // The new base already holds the whole time, so ticks counted before it must not be added again.
  machine.time_ticks = 0;
}

namespace {
void text_scroll() {
  // The rows overlap, hence memmove; one move carries all rows but the top one up.
  std::memmove(machine.text_chars[0], machine.text_chars[1], (TEXT_ROWS - 1) * TEXT_COLUMNS);
  std::memmove(machine.text_attrs[0], machine.text_attrs[1], (TEXT_ROWS - 1) * TEXT_COLUMNS);
  std::memset(machine.text_chars[TEXT_ROWS - 1], ' ', TEXT_COLUMNS);
  std::memset(machine.text_attrs[TEXT_ROWS - 1], 7, TEXT_COLUMNS);
  machine.text_row = TEXT_ROWS - 1;
}

void text_put(unsigned char c) {
  if (c == '\n') {
    machine.text_column = 0;
    if (++machine.text_row >= TEXT_ROWS) text_scroll();
    return;
  }
  if (c == '\r') {
    machine.text_column = 0;
    return;
  }
  if (c == '\a') return;
  machine.text_chars[machine.text_row][machine.text_column] = c;
  machine.text_attrs[machine.text_row][machine.text_column] = 7;
  // The cursor wraps as soon as the last column is filled, so a newline after a full line leaves
  // an empty row.
  if (++machine.text_column >= TEXT_COLUMNS) {
    machine.text_column = 0;
    if (++machine.text_row >= TEXT_ROWS) text_scroll();
  }
}
}  // namespace

void dos_console_write(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) text_put(static_cast<unsigned char>(*p));
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void dos_delay(int ms) {
  // Zero or a negative time never reaches the front end.
  if (ms > 0) frontend.delay_ms(ms);
}

long dos_clock() {
  frontend.query(Query::Clock);
  // Microseconds to hundredths: 1234567 gives 123.
  return static_cast<long>(frontend.now_us() / 10000);
}

int dos_rand() {
  // Unsigned arithmetic wraps by design. From state 1 the next is 2745024, whose upper half gives
  // 41.
  machine.rand_state = machine.rand_state * 214013u + 2531011u;
  return static_cast<int>((machine.rand_state >> 16) & 0x7FFF);
}

void dos_srand(unsigned seed) { machine.rand_state = seed; }

void dos_idle() { frontend.query(Query::Idle); }
