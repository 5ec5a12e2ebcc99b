// The emulated PC's state record, the front end behind it until one starts,
// and the reset to power-on state.
#include <cstring>
#include "machine/dos_alias.h"
#include "machine/dos_path.h"
#include "machine/settings.h"
#include "machine/state.h"

// Machine calls reach the host through the function pointers in frontend, which do nothing until a
// front end replaces the whole set. machine_reset restores the shared record but leaves frontend
// alone; the window's start resets first, then sets the clock and installs its functions.
MachineState machine;

namespace {
int64_t null_now() { return 0; }
void null_query(Query) {}
void null_delay(int) {}
void null_wait(int64_t) {}
void null_pointer(int, int) {}
void null_on_time(bool) {}
}  // namespace

// Positional: the order must match Frontend's fields.
Frontend frontend = {null_now, null_query, null_delay, null_wait, null_pointer, null_on_time};

// load_default_dac shifts these right by two for the DAC: 170 becomes 42, 255 becomes 63.
const uint8_t TEXT_COLOURS[16][3] = {
    {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

void machine_reset() {
  // Not recursive: nothing called below may take timer_lock.
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  machine.video_mode = 3;
  machine.bank = 0;
  machine_clear_vram();
  std::memset(machine.dac, 0, sizeof machine.dac);
  machine.dac_index = machine.dac_component = 0;
  // Counted up, not zeroed, so that a comparison with an earlier value shows a change.
  machine.dac_version++;
  machine.last_status = -1;
  machine.vbe_version = 0x0200;
  machine.screen_version++;
  std::memset(machine.text_chars, ' ', sizeof machine.text_chars);
  std::memset(machine.text_attrs, 7, sizeof machine.text_attrs);
  machine.text_row = machine.text_column = 0;
  machine.text_cursor_hidden = false;
  machine.mouse_present = true;
  machine.mouse_x = 320;
  machine.mouse_y = 100;
  machine.mouse_buttons = 0;
  machine.hint_x = machine.hint_y = 0;
  machine.button_queue_length = 0;
  machine.buttons_reported = 0;
  machine.keys.clear();
  machine.pending_scan = -1;
  machine.shift_state = 0;
  machine.port60 = 0;
  machine.keys_read = 0;
  machine.vector_09 = nullptr;
  machine.vector_1c = nullptr;
  machine.ticks_on_time = false;
  machine.alarm_tick = 0;
  // The slowest rate: 1193182 / 65536, about 18.2 ticks a second.
  machine.pit_divisor = 65536;
  machine.pit_write_phase = 0;
  machine.pit_epoch_us = 0;
  machine.pit_ticks = 0;
  machine.time_base = 0;
  machine.time_ticks = 0;
  machine.rand_state = 1;
  reset_current_directory();
  reset_alias_register();
  // Settings must be switched on after a reset, not before.
  settings_switch(false);
}
