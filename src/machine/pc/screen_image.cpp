// The screen as an indexed image, for the window and for script shots.
#include "machine/pc/screen_image.h"
#include <png.h>
#include <cstdio>
#include <cstring>
#include "machine/pc/pc.h"

namespace {
#if __has_include("machine/pc/text_font.inc")
#include "machine/pc/text_font.inc"
#define HAVE_TEXT_FONT 1
#endif

// One row of the 8 x 8 glyph of character c (bit 7 leftmost).
uint8_t glyph_row(uint8_t c, int row) {
#ifdef HAVE_TEXT_FONT
  // The table starts at the space, so 'A' (65) is entry 33; codes below 32 and from 128 up take
  // the fallbacks below.
  if (c >= 32 && c < 128) return TEXT_FONT_8X8[c - 32][row];
#endif
  if (c <= 32 || c == 255) return 0;
  return (row == 0 || row == 7) ? 0x7E : 0x42;  // a box for characters without a glyph
}

// Each cell is 8 x 16 pixels: a glyph row serves two lines (y 6 and 7 both show row 3), so 25 text
// rows fill the 400 lines.
void render_text_page(ScreenImage& image) {
  image.width = 640;
  image.height = 400;
  for (int r = 0; r < TEXT_ROWS; ++r) {
    for (int c = 0; c < TEXT_COLUMNS; ++c) {
      uint8_t ch = machine.text_chars[r][c], attr = machine.text_attrs[r][c];
      for (int y = 0; y < 16; ++y) {
        uint8_t bits = glyph_row(ch, y / 2);
        uint8_t* out = image.pixels + (r * 16 + y) * 640 + c * 8;
        for (int x = 0; x < 8; ++x) {
          // Attribute 1Fh gives colour 15 on colour 1; bit 7 belongs to the background colour and
          // does not blink.
          out[x] = (bits & (0x80 >> x)) ? (attr & 15) : (attr >> 4);
        }
      }
    }
  }
  if (!machine.text_cursor_hidden) {
    uint8_t* out = image.pixels + (machine.text_row * 16 + 14) * 640 + machine.text_column * 8;
    std::memset(out, 7, 8);
    std::memset(out + 640, 7, 8);
  }
  // The text page takes its colours from the table, not from the DAC; the entries past it are
  // black, not left over from an earlier capture.
  std::memset(image.palette, 0, sizeof image.palette);
  std::memcpy(image.palette, TEXT_COLOURS, sizeof TEXT_COLOURS);
}
}  // namespace

void screen_size(int* width, int* height) {
  switch (machine.video_mode) {
    case 0x13: *width = 320; *height = 200; break;
    case 0x100: *width = 640; *height = 400; break;
    case 0x101: *width = 640; *height = 480; break;
    default: *width = 640; *height = 400; break;
  }
}

void capture_screen(ScreenImage& image) {
  if (machine.video_mode == 3) {
    render_text_page(image);
    return;
  }
  screen_size(&image.width, &image.height);
  // The rows lie without gaps from the start of video memory, whatever bank is selected.
  std::memcpy(image.pixels, machine.vram, static_cast<size_t>(image.width) * image.height);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      uint8_t v = machine.dac[3 * i + c];
      // Widens 6 bits to 8 by repeating the top two below: 63 becomes 255 and 32 becomes 130,
      // where a plain shift would stop at 252.
      image.palette[i][c] = static_cast<uint8_t>((v << 2) | (v >> 4));
    }
  }
}

bool write_png(const char* path, const ScreenImage& image) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A libpng error in any call below jumps back to this setjmp, which then returns non-zero and
  // takes the clean-up path. It is tested last because png_jmpbuf needs a valid png.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = image.palette[i][0];
    colours[i].green = image.palette[i][1];
    colours[i].blue = image.palette[i][2];
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels + static_cast<size_t>(y) * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only now, so a failed close is a failed write.
  return std::fclose(out) == 0;
}
