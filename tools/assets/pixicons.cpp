// pixicons: the program's icon in the hicolor sizes, made from the painter's
// palette of the icon panel.
//   pixicons MALICONS.PIX OUTDIR
// writes OUTDIR/<N>x<N>/apps/pixorra.png for N = 16, 32, 48, 64, 128, 256:
// the 16 x 16 cell of PALETTE MENU with its bevel and face see-through,
// each pixel an N/16 square.
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "gfx/rle.h"

namespace {
constexpr int ART_WIDTH = 320, ART_HEIGHT = 200;
constexpr int CELL = 16;
// The cell spans columns 109 to 124 and rows 60 to 75, inside the 320 x 200 picture, so write_icon
// reads it without a bounds check.
constexpr int ICON_X = 109, ICON_Y = 60;  // PALETTE MENU's cell in the artwork
// The button's bevel and face around the drawing: see-through in the icon.
constexpr uint8_t BUTTON_INDICES[] = {35, 42, 52};
// Each size must be a multiple of CELL, since write_icon scales by the whole number size / CELL.
constexpr int SIZES[] = {16, 32, 48, 64, 128, 256};

struct Artwork {
  std::vector<uint8_t> pixels;  // ART_WIDTH x ART_HEIGHT
  std::vector<uint8_t> palette;  // 768 components of 0-63
};

// A packed 320 x 200 PIX as the asset builder writes it.
bool read_artwork(const char* path, Artwork& art) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened yields an empty vector, which the size test below rejects.
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  constexpr size_t HEADER = 11, LENGTH = 2, PALETTE = 768;
  if (file.size() < HEADER + LENGTH + PALETTE || file[0] != 'P' || file[1] != 'I' || file[2] != 'X') return false;
  // Both dimensions are stored low byte first: 320 is the bytes 64 and 1, as 64 | 1 << 8.
  if ((file[5] | file[6] << 8) != ART_WIDTH || (file[7] | file[8] << 8) != ART_HEIGHT) return false;
  const size_t length = static_cast<size_t>(file[HEADER] | file[HEADER + 1] << 8);
  // The first size test didn't count the data, so the stored length is checked before anything is
  // read through it.
  if (HEADER + LENGTH + length + PALETTE > file.size()) return false;
  art.pixels.assign(ART_WIDTH * ART_HEIGHT, 0);
  const uint8_t* data = file.data() + HEADER + LENGTH;
  // A stored length of exactly 64000 means the pixels are not packed and are copied as they stand.
  if (length == art.pixels.size()) {
    std::copy(data, data + length, art.pixels.begin());
  } else {
    rle_unpack(data, length, art.pixels.data(), art.pixels.size());
  }
  // The palette is taken from right after the data, so bytes that follow it are ignored.
  art.palette.assign(data + length, data + length + PALETTE);
  return true;
}

// Compares palette indices, not colours: the same colour under another index stays opaque.
bool see_through(uint8_t index) {
  for (uint8_t b : BUTTON_INDICES) {
    if (index == b) return true;
  }
  return false;
}

bool write_icon(const std::string& path, const Artwork& art, int size) {
  const int f = size / CELL;
  // All zero is fully transparent, so the pixels skipped below need no write.
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // For size 64, f is 4, so x = 4 to 7 all read artwork column 110.
      const uint8_t index = art.pixels[static_cast<size_t>(ICON_Y + y / f) * ART_WIDTH + ICON_X + x / f];
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (see_through(index)) continue;
      for (int c = 0; c < 3; ++c) {
        const uint8_t v = art.palette[3 * index + c];
        // Widens 6 bits to 8 by repeating the top bits at the bottom: 63 becomes 252 | 3 = 255,
        // and 32 becomes 130.
        p[c] = static_cast<uint8_t>(v << 2 | v >> 4);
      }
      p[3] = 255;
    }
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A libpng error jumps back here with a nonzero value, making ok false, so the cleanup below
  // still runs.
  bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
  if (ok) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * size * 4]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed even after an error, and a failed final flush
  // counts as failure.
  return std::fclose(out) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixicons MALICONS.PIX OUTDIR\n");
    return 2;
  }
  Artwork art;
  if (!read_artwork(argv[1], art)) {
    std::fprintf(stderr, "pixicons: %s: not the icon artwork\n", argv[1]);
    return 1;
  }
  for (int size : SIZES) {
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / (n + "x" + n) / "apps";
    std::error_code error;
    // The error isn't tested here: if the directory is missing, fopen in write_icon fails and that
    // is reported.
    std::filesystem::create_directories(dir, error);
    if (!write_icon((dir / "pixorra.png").string(), art, size)) {
      std::fprintf(stderr, "pixicons: cannot write %s\n", (dir / "pixorra.png").c_str());
      return 1;
    }
  }
  return 0;
}
