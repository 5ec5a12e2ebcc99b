// Mouse, keyboard and timer as the rest of the program reads them: a pointer
// that never leaves the clip rectangle, the buttons, waiting keys, Alt, a tick
// counter at 91 per second and, while installed, the held-key table.
#pragma once
#include <atomic>
#include <cstdint>
#include "machine/dos/dos.h"
#include "machine/pc/interrupts.h"

struct InputState {
  int pointer_x, pointer_y;
  uint8_t pointer_buttons;  // bit 0 left, 1 right, 2 middle
  int pointer_wheel;        // the wheel's notches at the last poll, positive towards the user (down)
  bool mouse_present;
  std::atomic<uint32_t> tick_count;
  DosTime start_time;
  InterruptHandler saved_timer_handler;
  InterruptHandler saved_key_handler;
  bool key_handler_installed;
  std::atomic<bool> held_keys[256];  // by scan code, E0h/E1h-prefixed ones at 128 + code
  uint8_t key_prefix;
  std::atomic<void (*)()> music_tick;  // run on every second tick while set
};

extern InputState input;

constexpr int TIMER_RATE = 91;  // ticks a second while the display is up

void reset_mouse();
void poll_mouse();
// Polls the mouse until no button is held.
void wait_for_release();
void set_pointer(int x, int y);
bool alt_held();
// Either Ctrl key held (the BIOS shift state): Ctrl and a left click pick a colour.
bool ctrl_held();
bool key_waiting();
int read_key();
// A key read whole: its character, or EXTENDED_KEY + the scan code for a key
// that comes as 0 and then its scan code.
constexpr int EXTENDED_KEY = 256;
int read_key_event();
// Waits about n ms or until a key or button; leaves no key pending, buttons up.
void wait_for_input(int n);
void delay_ms(int ms);
void start_timer();
void stop_timer();
uint32_t read_ticks();
// The sound layer's tick, run at interrupt time on every second timer tick
// (nullptr: none).
void set_music_tick(void (*tick)());
bool key_held(int index);
void install_key_handler();
void remove_key_handler();
bool joystick_button();

// The time of day `ticks` timer ticks (at TIMER_RATE) after `start`.
DosTime advance_time(DosTime start, uint32_t ticks);
