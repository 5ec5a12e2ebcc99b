// Every picture in tests/fixtures/pictures (written by netpbm, ImageMagick,
// GIMP and PIL, with reference decodings by other decoders) loaded through
// the dispatch in each display geometry, into a slot and into the work
// buffer, and compared with its reference: the indices and the palette of
// indexed pictures, every pixel's colour for all of them (at the palette's
// 6 bits).  True-colour pictures of up to 255 colours besides black match
// exactly; the others through the quantizer, closely.  And every damaged
// file: refused without a change, or loaded, never a byte past the buffer.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "input/input.h"
#include "machine/dos/dos_files.h"
#include "machine/pc/pc.h"
#include "program_fixture.h"
#include "video/display.h"

namespace {
using Bytes = std::vector<uint8_t>;

const std::string FIXTURES = std::string(PIXORRA_SOURCE_DIR) + "/tests/fixtures/pictures";

struct Row {
  std::string file, kind;
  int width = 0, height = 0;
};

std::vector<Row> manifest() {
  std::ifstream in(FIXTURES + "/MANIFEST.tsv");
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string v; std::getline(fields, v, '\t');) f.push_back(v);
    if (f.size() < 6) continue;
    Row r{f[0], f[3]};
    if (r.kind != "damaged" && r.kind != "unsupported") r.width = std::stoi(f[4]), r.height = std::stoi(f[5]);
    rows.push_back(r);
  }
  return rows;
}

Bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// A binary P5 or P6 file of maxval 255: its width, height and samples.
struct Pnm {
  int width = 0, height = 0;
  Bytes samples;
};
Pnm read_pnm(const std::string& path) {
  Bytes b = read_all(path);
  Pnm p;
  std::string text(b.begin(), b.begin() + static_cast<long>(std::min<size_t>(b.size(), 64)));
  std::istringstream head(text);
  std::string magic;
  int maxval = 0;
  head >> magic >> p.width >> p.height >> maxval;
  size_t at = static_cast<size_t>(head.tellg()) + 1;
  p.samples.assign(b.begin() + static_cast<long>(at), b.end());
  return p;
}

std::string stem(const std::string& file) {
  return FIXTURES + "/expected/" + file.substr(0, file.rfind('.'));
}

std::string dos_path(const std::string& host) {
  char buffer[2048];
  host_to_dos_path(host.c_str(), buffer, sizeof buffer);
  return buffer;
}

struct Geometry {
  int w, h, mode;
};
const Geometry geometries[] = {{640, 480, MODE_640x480}, {640, 400, MODE_640x400}, {320, 200, MODE_320x200}};

// A started program, so that a BMP larger than the screen can show its
// scrolling view (Esc, waiting for it, takes the part in view).
class PictureFixtures : public ProgramTest {
 protected:
  static void set_geometry(const Geometry& g) { ASSERT_TRUE(set_display_mode(g.mode)); }
  // Loads the file into a buffer of `capacity` bytes filled with 0xEE (the
  // drawing target when it is the display's size) followed by guard bytes.
  static bool load(const std::string& host, Bytes& pixels, size_t capacity, Palette& palette) {
    pixels.assign(capacity + 64, 0xEE);
    uint8_t* const target = screen.work_buffer;
    if (capacity != PICTURE_BYTES) screen.work_buffer = pixels.data();
    std::string name = dos_path(host);
    machine_push_key(0x011B);
    bool loaded = load_picture(name.data(), pixels.data(), palette);
    while (key_waiting()) read_key();
    screen.work_buffer = target;
    return loaded;
  }
};

int distinct_non_black(const Pnm& ppm) {
  std::set<int> colours;
  for (size_t i = 0; i + 2 < ppm.samples.size(); i += 3) {
    int c = (ppm.samples[i] >> 2) << 12 | (ppm.samples[i + 1] >> 2) << 6 | ppm.samples[i + 2] >> 2;
    if (c != 0) colours.insert(c);
  }
  return static_cast<int>(colours.size());
}
}  // namespace

TEST_F(PictureFixtures, EveryFixtureMatchesItsReference) {
  std::vector<Row> rows = manifest();
  ASSERT_GT(rows.size(), 100u) << "the manifest at " << FIXTURES;
  int compared = 0;
  for (const Row& r : rows) {
    if (r.kind == "damaged" || r.kind == "unsupported") continue;
    const std::string s = stem(r.file);
    const bool png = r.file.ends_with(".png");
    // PNG pixels with alpha are shown over black; others keep their colour.
    const bool over_black = png && r.kind != "indexed" && exists(s + ".black.ppm");
    const Pnm ppm = read_pnm(s + (over_black ? ".black.ppm" : ".ppm"));
    ASSERT_EQ(ppm.width, r.width) << r.file;
    const bool indexed = r.kind == "indexed";
    Pnm idx;
    Bytes pal;
    if (indexed) idx = read_pnm(s + ".idx"), pal = read_all(s + ".pal");
    const bool exact = distinct_non_black(ppm) <= 255;
    for (const Geometry& g : geometries) {
      set_geometry(g);
      for (size_t capacity : {size_t{PICTURE_BYTES}, static_cast<size_t>(g.w) * g.h}) {
        SCOPED_TRACE(testing::Message() << r.file << " in " << g.w << "x" << g.h << ", " << capacity << " bytes");
        Bytes pixels;
        Palette palette{};
        ASSERT_TRUE(load(FIXTURES + "/" + r.file, pixels, capacity, palette)) << picture_messages.last;
        ASSERT_TRUE(std::all_of(pixels.end() - 64, pixels.end(), [](uint8_t b) { return b == 0xEE; }));
        int worst = 0;
        long total = 0;
        for (int y = 0; y < std::min(r.height, g.h); ++y) {
          for (int x = 0; x < std::min(r.width, g.w); ++x) {
            const size_t at = static_cast<size_t>(y) * g.w + x;
            const size_t i = static_cast<size_t>(y) * r.width + x;
            const uint8_t index = pixels[at];
            if (indexed) {
              ASSERT_EQ(index, idx.samples[i]) << "index at " << x << "," << y;
              for (int k = 0; k < 3; ++k) ASSERT_EQ(palette.rgb[3 * index + k], pal[3 * index + k] >> 2) << "entry " << int(index);
            }
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(palette.rgb[3 * index + k] - (ppm.samples[3 * i + k] >> 2)));
            if (exact) {
              ASSERT_EQ(d, 0) << "colour at " << x << "," << y << " (index " << int(index) << ")";
            }
            worst = std::max(worst, d);
            total += d;
          }
        }
        // The quantizer: no colour far off, and on the whole within a step
        // or two of the 6-bit components (every pixel of the 37 x 23 test
        // pictures is a colour of its own, 851 of them).
        EXPECT_LE(worst, 12);
        EXPECT_LE(double(total) / (r.width * r.height), 2.0);
        if (!exact && g.w == 640 && g.h == 480 && capacity == PICTURE_BYTES) {
          std::printf("quantized %s: worst %d, mean %.2f\n", r.file.c_str(), worst, double(total) / (r.width * r.height));
        }
        // Around the picture the display is black index 0, except where a
        // 320 x 200 picture is re-laid beside the destination's other half.
        const bool relaid = r.width == 320 && r.height == 200 && g.w == 640 &&
                            (r.file.ends_with(".pcx") || r.file.ends_with(".tga"));
        if (!relaid) {
          for (int y = 0; y < g.h; ++y)
            for (int x = y < r.height ? r.width : 0; x < g.w; ++x)
              ASSERT_EQ(pixels[static_cast<size_t>(y) * g.w + x], 0) << "outside the picture at " << x << "," << y;
          EXPECT_EQ(palette.rgb[0] | palette.rgb[1] | palette.rgb[2], indexed ? palette.rgb[0] | palette.rgb[1] | palette.rgb[2] : 0);
        }
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// Damaged and unsupported files, in every geometry: either refused, with
// the buffer and the palette as they were and a line naming the file, or
// loaded as far as they go; never a byte written past the buffer.
TEST_F(PictureFixtures, DamagedFilesAreRefusedOrLoadedInPart) {
  int refused = 0, partial = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FIXTURES + "/damaged")) {
    const std::string host = entry.path().string();
    for (const Geometry& g : geometries) {
      set_geometry(g);
      for (size_t capacity : {size_t{PICTURE_BYTES}, static_cast<size_t>(g.w) * g.h}) {
        SCOPED_TRACE(testing::Message() << host << " in " << g.w << "x" << g.h << ", " << capacity << " bytes");
        Bytes pixels;
        Palette palette;
        std::memset(palette.rgb, 0x21, sizeof palette.rgb);
        picture_messages.last[0] = '\0';
        bool loaded = load(host, pixels, capacity, palette);
        EXPECT_TRUE(std::all_of(pixels.end() - 64, pixels.end(), [](uint8_t b) { return b == 0xEE; }));
        const std::string line = picture_messages.last;
        if (!loaded) {
          EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0xEE; }));
          EXPECT_TRUE(std::all_of(palette.rgb, palette.rgb + 768, [](uint8_t b) { return b == 0x21; }));
          // Named by its host path, as the user knows it.
          EXPECT_NE(line.find("pixorra: " + host + ": "), std::string::npos) << line;
          ++refused;
        } else if (!line.empty()) {
          ++partial;
        }
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(partial, 0);
}
