// pixassets: turns the text sources of the program's pictures into PIX files
// through the program's own PIX writer.
//   pixassets OUTDIR PICTURE.txt...
// Each PICTURE.txt becomes OUTDIR/picture.pix.  The text formats are
// described in assets/README.md.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "files/formats/pix.h"
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "state/workspace.h"

namespace {
// A message naming the file and line, then failure.
bool fail(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
  return false;
}

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string stem_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool is_comment_or_blank(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r");
  return first == std::string::npos || line[first] == '#';
}

// 256 lines "r g b", each 0-63; comments and blank lines between them.
bool read_palette(const std::string& path, Palette& palette) {
  std::ifstream in(path);
  if (!in) return fail(path, 0, "cannot read the palette");
  std::string line;
  int number = 0;
  int entries = 0;
  while (std::getline(in, line)) {
    ++number;
    if (is_comment_or_blank(line)) continue;
    std::istringstream fields(line);
    int rgb[3];
    std::string rest;
    if (!(fields >> rgb[0] >> rgb[1] >> rgb[2]) || (fields >> rest)) {
      return fail(path, number, "want \"red green blue\"");
    }
    for (int c : rgb) {
      if (c < 0 || c > 63) return fail(path, number, "components are 0-63");
    }
    if (entries == 256) return fail(path, number, "more than 256 entries");
    for (int k = 0; k < 3; ++k) palette.rgb[3 * entries + k] = static_cast<uint8_t>(rgb[k]);
    ++entries;
  }
  if (entries != 256) return fail(path, number, "fewer than 256 entries");
  return true;
}

// A glyph of a font text file: 8 rows of 8 pixels.
constexpr int GLYPH_SIZE = 8;
constexpr size_t GLYPH_SIDE = GLYPH_SIZE;

struct Picture {
  int width = 320, height = 200;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(PICTURE_BYTES, 0);
  Palette palette{};
};

bool valid_size(int w, int h) {
  return (w == 320 && h == 200) || (w == 640 && h == 400) || (w == 640 && h == 480);
}

bool read_index(std::istringstream& fields, int& index) {
  std::string rest;
  return (fields >> index) && index >= 0 && index <= 255 && !(fields >> rest);
}

// One glyph of a font text file: its 8 rows of 8 pixels, '#' set.
using Glyph = std::vector<std::string>;

// A font text file: "char N X" headers, each followed by 8 rows of 8
// characters '#' or '.'; lines starting with ';' and blank lines between.
bool read_font_text(const std::string& path, std::map<int, Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) return fail(path, 0, "cannot read the font");
  std::string line;
  int number = 0;
  Glyph* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';') continue;
    if (open != nullptr && open->size() < GLYPH_SIDE) {
      if (line.size() != GLYPH_SIDE || line.find_first_not_of("#.") != std::string::npos) {
        return fail(path, number, "want a glyph row of 8 '#' or '.'");
      }
      open->push_back(line);
      continue;
    }
    std::istringstream fields(line);
    std::string word;
    int code = 0;
    if (!(fields >> word >> code) || word != "char") return fail(path, number, "want \"char N X\"");
    if (code < 32 || code > 127) return fail(path, number, "character codes are 32-127");
    if (glyphs.count(code) != 0) return fail(path, number, "character given twice");
    open = &glyphs[code];
  }
  if (open != nullptr && open->size() < GLYPH_SIDE) return fail(path, number, "glyph cut short");
  return true;
}

// Draws the glyphs of a font text file into 8 x 8 cells from the picture's
// top-left corner, character 32 first, as many cells a row as fit across:
// the grid the program's font builder cuts.  Each set pixel gets INDEX; a
// clear pixel right of, below, or right and below a set one in the same cell
// gets SHADOW, a drop shadow that keeps the glyph legible on light pictures.
bool draw_glyphs(const std::string& path, const std::string& file, int index, int shadow,
                 Picture& p) {
  std::map<int, Glyph> glyphs;
  if (!read_font_text(directory_of(path) + "/" + file, glyphs)) return false;
  const int per_row = p.width / GLYPH_SIZE;
  auto set = [](const Glyph& g, int gx, int gy) {
    return g[static_cast<size_t>(gy)][static_cast<size_t>(gx)] == '#';
  };
  for (const auto& [code, glyph] : glyphs) {
    const int cell = code - 32;
    const int left = cell % per_row * GLYPH_SIZE, top = cell / per_row * GLYPH_SIZE;
    for (int gy = 0; gy < GLYPH_SIZE; ++gy) {
      for (int gx = 0; gx < GLYPH_SIZE; ++gx) {
        int colour = -1;
        if (set(glyph, gx, gy)) {
          colour = index;
        } else if ((gx > 0 && set(glyph, gx - 1, gy)) || (gy > 0 && set(glyph, gx, gy - 1)) ||
                   (gx > 0 && gy > 0 && set(glyph, gx - 1, gy - 1))) {
          colour = shadow;
        }
        if (colour >= 0) {
          p.pixels[static_cast<size_t>(top + gy) * static_cast<size_t>(p.width) +
                   static_cast<size_t>(left + gx)] = static_cast<uint8_t>(colour);
        }
      }
    }
  }
  return true;
}

// A filled rectangle, corners inclusive and in either order.
bool draw_box(const std::string& path, int number, int x0, int y0, int x1, int y1, int index,
              Picture& p) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x0 < 0 || y0 < 0 || x1 >= p.width || y1 >= p.height) {
    return fail(path, number, "box outside the picture");
  }
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(index);
    }
  }
  return true;
}

// One source line of a picture; x and y are where the next pixel row goes.
bool picture_line(const std::string& path, int number, const std::string& line, Picture& p,
                  std::map<char, uint8_t>& keys, int& x, int& y, bool& has_palette) {
  if (line[0] == '|') {
    if (y >= p.height) return fail(path, number, "row below the picture");
    if (x + static_cast<int>(line.size()) - 1 > p.width) {
      return fail(path, number, "row longer than the picture");
    }
    for (size_t i = 1; i < line.size(); ++i) {
      auto key = keys.find(line[i]);
      if (key == keys.end()) return fail(path, number, std::string("no key for '") + line[i] + "'");
      p.pixels[static_cast<size_t>(y) * p.width + x + i - 1] = key->second;
    }
    ++y;
    return true;
  }
  std::istringstream fields(line);
  std::string word;
  fields >> word;
  int a = 0, b = 0;
  std::string rest;
  if (word == "size") {
    if (!(fields >> a >> b) || (fields >> rest) || !valid_size(a, b)) {
      return fail(path, number, "size is 320 200, 640 400 or 640 480");
    }
    p.width = a;
    p.height = b;
  } else if (word == "palette") {
    std::string file;
    if (!(fields >> file) || (fields >> rest)) return fail(path, number, "palette FILE");
    if (!read_palette(directory_of(path) + "/" + file, p.palette)) return false;
    has_palette = true;
  } else if (word == "fill") {
    if (!read_index(fields, a)) return fail(path, number, "fill INDEX (0-255)");
    std::fill(p.pixels.begin(), p.pixels.end(), static_cast<uint8_t>(a));
  } else if (word == "key") {
    std::string c;
    if (!(fields >> c) || c.size() != 1 || !read_index(fields, a)) {
      return fail(path, number, "key CHARACTER INDEX (0-255)");
    }
    keys[c[0]] = static_cast<uint8_t>(a);
  } else if (word == "at") {
    if (!(fields >> a >> b) || (fields >> rest) || a < 0 || b < 0) return fail(path, number, "at X Y");
    x = a;
    y = b;
  } else if (word == "box") {
    int x1 = 0, y1 = 0, index = 0;
    if (!(fields >> a >> b >> x1 >> y1) || !read_index(fields, index)) {
      return fail(path, number, "box X0 Y0 X1 Y1 INDEX");
    }
    return draw_box(path, number, a, b, x1, y1, index, p);
  } else if (word == "glyphs") {
    std::string file;
    if (!(fields >> file >> a) || a < 0 || a > 255 || !read_index(fields, b)) {
      return fail(path, number, "glyphs FILE INDEX SHADOW_INDEX");
    }
    return draw_glyphs(path, file, a, b, p);
  } else {
    return fail(path, number, "unknown line '" + word + "'");
  }
  return true;
}

bool read_picture(const std::string& path, Picture& p) {
  std::ifstream in(path);
  if (!in) return fail(path, 0, "cannot read the picture");
  std::map<char, uint8_t> keys;
  std::string line;
  int number = 0, x = 0, y = 0;
  bool has_palette = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (line[0] != '|' && is_comment_or_blank(line))) continue;
    if (!picture_line(path, number, line, p, keys, x, y, has_palette)) return false;
  }
  if (!has_palette) return fail(path, number, "no palette line");
  return true;
}

// Writes the picture as PIX in its own display geometry.
bool write_picture(const std::string& out_path, const Picture& p) {
  char dos_path[2048];
  host_to_dos_path(out_path.c_str(), dos_path, sizeof dos_path);
  DosFile* file = dos_open(dos_path, "wb");
  if (file == nullptr) return fail(out_path, 0, "cannot create");
  bool written = write_pix(file, PictureImage{p.pixels.data(), p.width, p.height}, p.palette);
  if (dos_close(file) != 0 || !written) return fail(out_path, 0, "cannot write");
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pixassets OUTDIR PICTURE.txt...\n");
    return 2;
  }
  machine_start_null();
  std::string out_dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    Picture picture;
    std::string stem = stem_of(argv[i]);
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!read_picture(argv[i], picture) || !write_picture(out_dir + "/" + stem + ".pix", picture)) {
      return 1;
    }
  }
  return 0;
}
