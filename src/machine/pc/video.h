// The video BIOS, the VBE kit and video memory of the emulated PC.
#pragma once
#include <cstdint>

// int 10h, AH = 00h: set a BIOS video mode (13h graphics or 3 text).
void bios_set_video_mode(int mode);
// int 10h, AH = 01h: text cursor shape; a start line of 20h or more hides it.
void bios_set_cursor_shape(int start_line, int end_line);
// int 10h, AX = 1017h: read `count` DAC registers from `first` into rgb (3 bytes each).
void bios_read_dac_block(int first, int count, uint8_t* rgb);

// The 64 KB window at A0000h: in mode 13h the 64 000 bytes of the screen, in a
// VBE mode the bank selected last.
uint8_t* video_window();

// The VBE kit: version number (0200h for 2.0), set a banked mode (100h or 101h),
// select a 64 KB bank for the window, return to text mode.
int vbe_version();
bool vbe_set_mode(int mode);
void vbe_select_bank(int bank);
void vbe_text_mode();
