// The display: the three 256-colour modes and text mode, presenting the work
// buffer, and the hardware palette in step with the vertical retrace.  A mode
// change replaces the work buffer; the pointer and the pictures are the
// caller's (SWITCH GFXMODE re-lays them out).
#pragma once
#include "video/screen.h"

constexpr int MODE_320x200 = 0x13;
constexpr int MODE_640x400 = 0x100;
constexpr int MODE_640x480 = 0x101;
constexpr int MODE_TEXT = 3;

// The first mode (13h), its geometry and a zeroed work buffer.
bool init_display(int mode);
// Another mode (13h, 100h, 101h or 3) with a fresh zeroed work buffer.
bool set_display_mode(int mode);
void present();
void wait_retrace();
void set_palette(const Palette& palette);
void read_palette(Palette& palette);
// count entries (3 bytes each) into the DAC from entry `first` on, at once,
// without waiting for the retrace (the animation player's colour chunks).
void write_dac(int first, int count, const uint8_t* rgb);
void hide_text_cursor();
// Frees the work buffer and returns to text mode.
void shutdown_display();
