// The screen as an indexed image: video memory through the current mode, or
// the rendered 80 x 25 text page.  Internal to the machine.
#pragma once
#include <cstdint>

constexpr int SCREEN_MAX_WIDTH = 640;
constexpr int SCREEN_MAX_HEIGHT = 480;

struct ScreenImage {
  int width, height;
  uint8_t pixels[SCREEN_MAX_WIDTH * SCREEN_MAX_HEIGHT];
  uint8_t palette[256][3];  // 8-bit components
};

// Size of the current mode's screen (text mode: 640 x 400).
void screen_size(int* width, int* height);
// Fills the image from the machine's current state.
void capture_screen(ScreenImage& image);
// Writes it as an 8-bit indexed PNG; false on failure.
bool write_png(const char* path, const ScreenImage& image);
