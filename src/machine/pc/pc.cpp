// The emulated PC's state record, the front end behind it until one starts,
// and the reset to power-on state.
#include "machine/pc/pc.h"
#include <cstring>
#include <memory>
#include "machine/pc/records.h"

namespace {
// Power-on state: the registers as declared, the lines as constructed,
// video memory (when written) and the text page cleared; the counters that
// only move on are moved on.
void reset_machine_state() {
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  static_cast<MachineRegisters&>(machine) = MachineRegisters{};
  std::destroy_at(&machine.lines);
  std::construct_at(&machine.lines);
  machine_clear_vram();
  machine_clear_text();
  machine.dac_version++;
  machine.screen_version++;
}
}  // namespace

PIXORRA_RECORD_RESET(the_machine, MachineState, machine, reset_machine_state);

namespace {
int64_t null_now() { return 0; }
void null_query(Query) {}
void null_delay(int) {}
void null_wait(int64_t) {}
void null_pointer(int, int) {}
void null_on_time(bool) {}
}  // namespace

constexpr Frontend NO_FRONTEND = {null_now, null_query, null_delay, null_wait, null_pointer, null_on_time};

PIXORRA_RECORD_RESET(the_machine, Frontend, frontend, [] { frontend = NO_FRONTEND; }) = NO_FRONTEND;

const uint8_t TEXT_COLOURS[16][3] = {
    {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

void machine_set_time_of_day(int64_t hundredths) {
  constexpr int64_t HUNDREDTHS_PER_DAY = 24LL * 60 * 60 * 100;
  std::lock_guard<std::mutex> hold(machine.timer_lock);
  machine.time_base = (hundredths % HUNDREDTHS_PER_DAY + HUNDREDTHS_PER_DAY) % HUNDREDTHS_PER_DAY;
  machine.time_ticks = 0;
}

void machine_reset() { reset_records(RecordGroup::the_machine); }
