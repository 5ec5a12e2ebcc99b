// The display: the three 256-colour modes and text mode, switching between
// them with the re-layout of every slot, presenting the work buffer, and the
// hardware palette in step with the vertical retrace.
#pragma once
#include "app/workspace.h"

constexpr int MODE_320x200 = 0x13;
constexpr int MODE_640x400 = 0x100;
constexpr int MODE_640x480 = 0x101;
constexpr int MODE_TEXT = 3;

bool init_display(int mode);
bool set_display_mode(int mode);
// SWITCH GFXMODE: 13h -> 100h -> 101h -> 13h.
void switch_display_mode();
void present();
void wait_retrace();
void set_palette(const Palette& palette);
void read_palette(Palette& palette);
void hide_text_cursor();
void shutdown_display();
