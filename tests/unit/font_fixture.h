// A started program working in a temporary directory, with a font picture of
// numbered cells: every 8 x 8 cell holds 1 + its number, counted row by row
// across the current display width, so a glyph's pixels tell which cell it
// came from.
#pragma once
#include <stdlib.h>
#include <filesystem>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "machine/dos/dos_files.h"
#include "program_fixture.h"
#include "temp_dir.h"
#include "ui/font.h"

class FontTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(dos_getcwd(saved_directory, sizeof saved_directory));
    host_dir = make_temp_dir("pixfont");
    ASSERT_FALSE(host_dir.empty());
    ASSERT_TRUE(enter_host_dir(host_dir));
  }
  void TearDown() override {
    // The fonts outlive the test; start-up does not rebuild them when
    // SCHRIFT.PIX is missing, so the next test must not see these.
    ui_font = Font{};
    text_font = Font{};
    dos_chdir(saved_directory);
    std::filesystem::remove_all(host_dir);
    ProgramTest::TearDown();
  }

  // Saves the numbered-cell picture under name in the current layout.
  static void write_cell_picture(const char* name) {
    std::vector<uint8_t> pixels(PICTURE_BYTES, 0);
    const int width = screen.work_width, per_row = width / 8;
    for (int y = 0; y < screen.work_height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(1 + (x / 8 + per_row * (y / 8)) % 255);
      }
    }
    Palette palette{};
    std::string n = name;
    save_picture(n.data(), pixels.data(), palette);
  }
  // Builds font from a fresh numbered-cell picture: the character c is cell c - 32.
  static bool build_cell_font(Font& font, int y0 = 0) {
    write_cell_picture("CELLS.PIX");
    return build_font("CELLS.PIX", y0, 32, 8, 8, font);
  }
  // The glyph pixels of the numbered-cell font for character c.
  static uint8_t cell_value(int c) { return static_cast<uint8_t>(1 + (c - 32)); }

  static uint8_t at(int x, int y) { return screen.work_buffer[static_cast<size_t>(y) * screen.work_width + x]; }
  // Whether every pixel of the 8 x 8 cell at (x, y) has the value.
  static bool cell_is(int x, int y, uint8_t value) {
    for (int v = 0; v < 8; ++v) {
      for (int u = 0; u < 8; ++u) {
        if (at(x + u, y + v) != value) return false;
      }
    }
    return true;
  }

  char saved_directory[1024];
  std::string host_dir;
};
