// A drawing target of its own for the primitive tests: a buffer, the clip
// rectangle over all of it, the editing state at its defaults.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "machine/dos/dos.h"
#include "state/workspace.h"

// Points the drawing target at a buffer of its own, clip rectangle the whole
// buffer, editing state at its defaults.
class Canvas : public ::testing::Test {
 protected:
  void use(int width, int height, uint8_t background = 0) {
    pixels.assign(static_cast<size_t>(width) * height, background);
    screen.work_buffer = pixels.data();
    screen.work_width = width;
    screen.work_height = height;
    screen.work_dwords = width * height / 4;
    screen.clip_left = 0;
    screen.clip_top = 0;
    screen.clip_right = width - 1;
    screen.clip_bottom = height - 1;
  }
  void SetUp() override {
    use(16, 8);
    edit = EditState{};
    edit.draw_colour = 31;
    edit.rainbow_first = 0;
    edit.rainbow_last = 31;
    dos_srand(1);
  }
  void TearDown() override { screen.work_buffer = nullptr; }

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * screen.work_width + x]; }
  void set(int x, int y, uint8_t c) { pixels[static_cast<size_t>(y) * screen.work_width + x] = c; }
  int count(uint8_t c) const {
    int n = 0;
    for (uint8_t p : pixels) n += p == c;
    return n;
  }
  // The buffer as rows of characters: '.' for 0, '0' + c otherwise.
  std::vector<std::string> picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < screen.work_height; ++y) {
      std::string row;
      for (int x = 0; x < screen.work_width; ++x) {
        row += at(x, y) == 0 ? '.' : static_cast<char>('0' + at(x, y));
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Draws a picture of '#' (colour 1) and '.' (0) into the buffer's top left.
  void paint(const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) set(int(x), int(y), rows[y][x] == '#' ? 1 : 0);
    }
  }

  std::vector<uint8_t> pixels;
};
