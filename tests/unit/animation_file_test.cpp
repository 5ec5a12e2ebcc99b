// Animations read and written whole: FLC and GIF files written from frames
// and read back frame for frame (and the FLC by the player, which starts
// again at the first frame); GIF frames composed as a browser shows them;
// frames in other palettes brought into one; more frames than the limit;
// damaged files giving the frames before the damage.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "files/animations/animation_frames.h"
#include "files/formats/gif.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Builds animations in memory, runs them through the FLC and GIF writers and readers, and compares
// the results frame by frame. Frames holds the pictures and lends the writers pointers to them;
// flc_of returns a whole FLC file as bytes, while make_gif drives giflib directly, so a test can
// choose offsets, disposal, transparency and local colours image by image. The reading side fills
// a ReadFrames, whose buffers visible cuts to width times height before the comparison. An
// Animation from open_memory has to be closed by the test.
Palette ramp_palette() {
  Palette p;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<uint8_t>((i * 7) % 64);
  return p;
}

// Frames of width x height in PICTURE_BYTES buffers, as a slot holds them.
struct Frames {
  int width, height;
  std::vector<Bytes> pictures;
  // The result points into the pointers member, so it is good only while this Frames lives and
  // until the next call, which rebuilds the list. Rebuilding also picks up pictures added since
  // the last call.
  AnimationImage image(int delay_ms = 80) {
    pointers.clear();
    for (Bytes& p : pictures) pointers.push_back(p.data());
    return AnimationImage{pointers.data(), static_cast<int>(pointers.size()), width, height, delay_ms};
  }
  std::vector<const uint8_t*> pointers;
};

// Only the first width * height bytes take c; the rest of the buffer stays 0, so whole buffers can
// be compared later.
Bytes blank(const Frames& f, uint8_t c = 0) {
  Bytes b(PICTURE_BYTES, 0);
  std::memset(b.data(), c, static_cast<size_t>(f.width) * f.height);
  return b;
}

// The visible part of every frame read.
std::vector<Bytes> visible(const ReadFrames& r, int width, int height) {
  std::vector<Bytes> out;
  // The buffers are larger than the picture, so only the rows at their start are taken: 64000
  // bytes for 320x200.
  for (const FrameBuffer& f : r.frames) out.emplace_back(f.get(), f.get() + static_cast<size_t>(width) * height);
  return out;
}

std::vector<Bytes> visible(const Frames& f) {
  std::vector<Bytes> out;
  for (const Bytes& p : f.pictures) out.emplace_back(p.begin(), p.begin() + static_cast<size_t>(f.width) * f.height);
  return out;
}

// Frames for the writers: a moving bar, noise (no delta pays), one frame the
// same as the one before, changes past a long gap and in a row's last pixel.
Frames test_frames(int width, int height, unsigned seed) {
  Frames f{width, height, {}, {}};
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(seed);
  Bytes a = blank(f, 3);
  f.pictures.push_back(a);
  // Covers rows 10 to 29 and columns 40 to 69, so the frames must be at least 70 wide and 30 high.
  for (int y = 10; y < 30; ++y) std::memset(a.data() + y * width + 40, 77, 30);
  f.pictures.push_back(a);
  f.pictures.push_back(a);  // the same again
  Bytes noise = blank(f);
  for (int i = 0; i < width * height; ++i) noise[i] = static_cast<uint8_t>(random());
  f.pictures.push_back(noise);
  Bytes gaps = noise;
  // XOR with a nonzero bit is sure to change the pixel, where a fixed value might happen to equal
  // the noise.
  gaps[5 * width + 1] ^= 1;
  gaps[5 * width + width - 2] ^= 2;                            // the same row, 300 and more pixels on
  gaps[height * width - 1] ^= 4;                               // the very last pixel
  for (int x = 0; x < width; x += 2) gaps[7 * width + x] = 9;  // every other pixel of a row
  f.pictures.push_back(gaps);
  return f;
}

// The reader is given a pointer and a length, so the tests keep the bytes until after
// close_animation.
Animation* open_memory(const Bytes& file) { return open_animation_from(make_memory_reader(file.data(), file.size())); }

Bytes flc_of(Frames& f, const Palette& p, int delay_ms = 80) {
  Bytes file;
  ByteOutput out;
  out.memory = &file;
  // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
  // function that returns one.
  EXPECT_TRUE(write_flc(out, f.image(delay_ms), p));
  return file;
}

// Reads a little-endian value; at + 3 must lie inside b. The top byte is widened before its shift,
// since a byte of 128 or more shifted by 24 does not fit an int.
uint32_t u32(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3]) << 24;
}

// An image of a GIF built by hand.
struct GifImage {
  int left, top, width, height;
  // Must hold width * height indices, row after row; make_gif copies that many without looking at
  // the length.
  std::vector<uint8_t> pixels;
  int disposal = DISPOSE_DO_NOT;
  int transparent = NO_TRANSPARENT_COLOR;
  // The image's own colour table, not owned; nullptr leaves the image in the global colours.
  const Palette* local = nullptr;
  // In hundredths of a second, the unit of the GIF control block, so 10 is 100 ms.
  int delay = 10;
};

// The output callback of giflib; UserData is the vector given to EGifOpen. Returning less than n
// would report a failed write.
int to_memory(GifFileType* gif, const GifByteType* data, int n) {
  Bytes& out = *static_cast<Bytes*>(gif->UserData);
  out.insert(out.end(), data, data + n);
  return n;
}

// The caller frees the result with GifFreeMapObject.
ColorMapObject* map_of(const Palette& p) {
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    // GIF colours have eight bits and the palette's have six, so each value moves up two bits: 63
    // becomes 252.
    colours[i] =
        GifColorType{static_cast<GifByteType>(p.rgb[3 * i] << 2), static_cast<GifByteType>(p.rgb[3 * i + 1] << 2),
                     static_cast<GifByteType>(p.rgb[3 * i + 2] << 2)};
  }
  return GifMakeMapObject(256, colours);
}

// Writes the blocks in the order a GIF needs: the screen with the global colours, then for each
// image the control extension ahead of the descriptor it applies to, then the rows.
Bytes make_gif(int width, int height, const Palette& global, const std::vector<GifImage>& images) {
  Bytes file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, to_memory, &error);
  // Control extensions belong to GIF89, so the version is chosen before the screen descriptor
  // writes the header.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = map_of(global);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  for (const GifImage& im : images) {
    GraphicsControlBlock gcb{im.disposal, false, im.delay, im.transparent};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    ColorMapObject* local = im.local != nullptr ? map_of(*im.local) : nullptr;
    EGifPutImageDesc(gif, im.left, im.top, im.width, im.height, false, local);
    std::vector<GifPixelType> row(static_cast<size_t>(im.width));
    for (int y = 0; y < im.height; ++y) {
      // EGifPutLine takes a non-const row and may mask its pixels in place, so it gets a copy.
      std::memcpy(row.data(), im.pixels.data() + y * im.width, static_cast<size_t>(im.width));
      EGifPutLine(gif, row.data(), im.width);
    }
    // giflib keeps its own copy of a colour map, so this one is freed here and the global one
    // after the close.
    if (local != nullptr) GifFreeMapObject(local);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return file;
}

// base becomes the start palette of the geometry; left out, it is 256 black entries.
ReadResult gif_frames(const Bytes& file, int width, int height, ReadFrames& r, const Palette& base = {}) {
  FileReader in = make_memory_reader(file.data(), file.size());
  FrameGeometry g{width, height};
  g.start_palette = base;
  return read_gif_frames(in, g, r);
}

// A picture drawn as rows of characters: '.' is 0, a digit its value.
Bytes drawn(std::vector<std::string> rows) {
  Bytes b;
  for (const std::string& row : rows) {
    // Rows are joined without padding, so each string must be as wide as the picture it is
    // compared with.
    for (char c : row) b.push_back(c == '.' ? 0 : static_cast<uint8_t>(c - '0'));
  }
  return b;
}
}  // namespace

TEST(FlcWriter, FramesComeBackFrameForFrameThroughTheReaderAndThePlayer) {
  const Palette p = ramp_palette();
  for (auto [width, height] : {std::pair{320, 200}, std::pair{640, 480}}) {
    // The width doubles as the seed, so the two sizes get different noise.
    Frames f = test_frames(width, height, static_cast<unsigned>(width));
    const Bytes file = flc_of(f, p, 120);
    Animation* a = open_memory(file);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frames, f.pictures.size());
    EXPECT_EQ(a->width, width);
    EXPECT_EQ(a->height, height);
    ReadFrames r;
    EXPECT_EQ(read_flic_frames(*a, FrameGeometry{width, height}, r).status, ReadStatus::read);
    close_animation(a);
    EXPECT_EQ(visible(r, width, height), visible(f)) << width;
    EXPECT_EQ(r.delay_ms, 120);
    ASSERT_EQ(r.palettes.size(), 2u) << "the start's palette, then the file's";
    EXPECT_EQ(std::memcmp(r.palettes[1].rgb, p.rgb, 768), 0);
    EXPECT_EQ(u32(file, 0), file.size()) << "the header's file size";
    EXPECT_EQ(u32(file, 80), 128u) << "the first frame follows the header";

    // The player shows the same frames, and after them the first one again.
    a = open_memory(file);
    Bytes shown(PICTURE_BYTES, 0);
    // Runs one step past the last frame: with five pictures, k = 5 gives 5 % 5 = 0, the first one.
    // The shown buffer is kept between calls because a delta frame changes only part of it.
    for (size_t k = 0; k <= f.pictures.size(); ++k) {
      ASSERT_TRUE(play_frame(*a, shown.data(), width, height));
      const Bytes& want = f.pictures[k % f.pictures.size()];
      if (k == f.pictures.size()) {
        // A restart decodes the first frame again (a whole one).
        EXPECT_TRUE(std::equal(want.begin(), want.begin() + width * height, shown.begin())) << "restart";
      }
    }
    close_animation(a);
  }
}

// The header counts the frames and they fill the file: no ring frame
// follows, which readers that show every frame record would show as one more.
TEST(FlcWriter, TheFramesTheHeaderCountsFillTheFile) {
  Frames f = test_frames(320, 200, 3);
  const Bytes file = flc_of(f, ramp_palette());
  EXPECT_EQ(static_cast<size_t>(file[6] | file[7] << 8), f.pictures.size()) << "frames in the header";
  EXPECT_EQ(u32(file, 0), file.size()) << "the file's size in the header";
  // A frame record begins with its own size, so the second starts at 128 plus the value stored at
  // 128.
  EXPECT_EQ(u32(file, 84), 128 + u32(file, 128)) << "the second frame's offset";
  size_t at = 128;
  for (size_t k = 0; k < f.pictures.size(); ++k) {
    // The added 1 makes this at + 16 <= size, so a 16-byte frame header ending exactly at the end
    // of the file passes.
    ASSERT_LT(at + 16, file.size() + 1) << "frame " << k;
    EXPECT_EQ(file[at + 4] | file[at + 5] << 8, FRAME_TYPE) << "frame " << k;
    at += u32(file, at);
  }
  EXPECT_EQ(at, file.size()) << "nothing after the last frame";
}

TEST(GifWriter, FramesComeBackFrameForFrameAndOneFrameIsAPlainPicture) {
  const Palette p = ramp_palette();
  Frames f = test_frames(320, 200, 5);
  Bytes file;
  ByteOutput out;
  out.memory = &file;
  ASSERT_TRUE(write_gif(out, f.image(70), p));
  ReadFrames r;
  EXPECT_EQ(gif_frames(file, 320, 200, r).status, ReadStatus::read);
  EXPECT_EQ(visible(r, 320, 200), visible(f));
  EXPECT_EQ(r.delay_ms, 70);
  // The file's palette is entry 0 here, while the FLC reader puts the start's palette there and
  // the file's after it.
  EXPECT_EQ(std::memcmp(r.palettes[0].rgb, p.rgb, 768), 0);

  // Picture 3 is the noise. A GIF with this one image must be refused as an animation and still be
  // read by read_gif.
  Frames one{320, 200, {f.pictures[3]}, {}};
  file.clear();
  ByteOutput single;
  single.memory = &file;
  ASSERT_TRUE(write_gif(single, one.image(), p));
  EXPECT_EQ(gif_frames(file, 320, 200, r).status, ReadStatus::refused) << "one image is a picture";
  FileReader in = make_memory_reader(file.data(), file.size());
  Bytes pixels(PICTURE_BYTES, 0);
  Palette back{};
  EXPECT_EQ(read_gif(in, PictureBuffer{pixels.data(), pixels.size(), 320, 200}, back).status, ReadStatus::read);
  // Compares whole buffers, so the bytes past the 64000 visible ones must still be 0 as well.
  EXPECT_EQ(pixels, f.pictures[3]);
}

TEST(GifFrames, ComposedAsABrowserShowsThem) {
  const Palette p = ramp_palette();
  Palette other = p;
  // Entry 255 wraps to p's entry 0. Pixel 4 in these colours is p's entry 5, so the local table
  // case expects 5. The ramp repeats every 64 entries, so entry 69 has that colour too and the
  // lower index is the one expected.
  for (int i = 0; i < 256; ++i) std::memcpy(other.rgb + 3 * i, p.rgb + 3 * ((i + 1) % 256), 3);  // entry i is p's i + 1
  const Bytes base = drawn({"1111", "1111", "1111"});
  struct Case {
    const char* what;
    std::vector<GifImage> second;  // after a first image of all 1, the frames that follow
    std::vector<Bytes> want;       // the frames after the first
  } cases[] = {
      {"an image at its offset over the one before", {{1, 1, 2, 1, {5, 6}}}, {drawn({"1111", "1561", "1111"})}},
      {"transparent pixels leave what is under them",
       {{0, 0, 3, 1, {5, 9, 6}, DISPOSE_DO_NOT, 9}},
       {drawn({"5161", "1111", "1111"})}},
      {"disposed to the background after it was shown",
       {{1, 0, 2, 2, {7, 7, 7, 7}, DISPOSE_BACKGROUND}, {3, 2, 1, 1, {8}}},
       {drawn({"1771", "1771", "1111"}), drawn({"1..1", "1..1", "1118"})}},
      {"put back as it was before",
       {{0, 0, 4, 1, {2, 2, 2, 2}, DISPOSE_PREVIOUS}, {0, 2, 1, 1, {3}}},
       {drawn({"2222", "1111", "1111"}), drawn({"1111", "1111", "3111"})}},
      {"a local colour table in the colours of the last image",
       {{0, 0, 1, 1, {4}, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, &other}, {3, 0, 1, 1, {6}}},
       {drawn({"5111", "1111", "1111"}), drawn({"5116", "1111", "1111"})}},
      {"an image past the display's edge is cut there",
       {{2, 2, 4, 3, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}}},
       {drawn({"1111", "1111", "1199"})}},
  };
  for (const Case& c : cases) {
    std::vector<GifImage> images = {{0, 0, 4, 3, base}};
    images.insert(images.end(), c.second.begin(), c.second.end());
    ReadFrames r;
    // The file's screen is 6x5 but the display 4x3. The last case's image covers columns 2 to 5
    // and rows 2 to 4, so only the two left pixels of its first row can show.
    EXPECT_EQ(gif_frames(make_gif(6, 5, p, images), 4, 3, r, p).status, ReadStatus::read) << c.what;
    std::vector<Bytes> want = {base};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(visible(r, 4, 3), want) << c.what;
  }
}

TEST(GifFrames, TheFirstImagesTransparentIndexIsTheBackground) {
  const Palette p = ramp_palette();
  // The first image covers just two pixels, the second of them transparent, so index 3 must show
  // there and all around. Disposal turns the 4 back into 3 before the 5 is drawn.
  std::vector<GifImage> images = {{1, 1, 2, 1, {4, 3}, DISPOSE_BACKGROUND, 3}, {0, 0, 1, 1, {5}}};
  ReadFrames r;
  ASSERT_EQ(gif_frames(make_gif(4, 3, p, images), 4, 3, r, p).status, ReadStatus::read);
  EXPECT_EQ(visible(r, 4, 3), (std::vector<Bytes>{drawn({"3333", "3433", "3333"}), drawn({"5333", "3333", "3333"})}));
}

TEST(AnimationLimits, PastAThousandFramesTheFirstThousandAreKept) {
  const Palette p = ramp_palette();
  Frames f{4, 2, {}, {}};
  // Counting up to and including MAX_FRAMES makes one frame more than the limit.
  for (int k = 0; k <= MAX_FRAMES; ++k) {
    Bytes b = blank(f);
    // The number is split over the first and last pixel, so no two frames are alike: 300 is 0x12C
    // and gives 0x2C and 1.
    b[0] = static_cast<uint8_t>(k);
    b[7] = static_cast<uint8_t>(k >> 8);
    f.pictures.push_back(b);
  }
  const Bytes flc = flc_of(f, p);
  Animation* a = open_memory(flc);
  ReadFrames r;
  EXPECT_EQ(read_flic_frames(*a, FrameGeometry{4, 2}, r).status, ReadStatus::read);
  close_animation(a);
  EXPECT_TRUE(r.cut);
  ASSERT_EQ(r.frames.size(), static_cast<size_t>(MAX_FRAMES));
  // The last frame kept must be number MAX_FRAMES - 1, which shows that the surplus was dropped
  // from the end.
  EXPECT_EQ(r.frames.back()[0], (MAX_FRAMES - 1) & 0xFF);

  std::vector<GifImage> images;
  for (int k = 0; k <= MAX_FRAMES; ++k) images.push_back({0, 0, 1, 1, {static_cast<uint8_t>(k)}});
  ReadFrames g;
  EXPECT_EQ(gif_frames(make_gif(4, 2, p, images), 4, 2, g, p).status, ReadStatus::read);
  EXPECT_TRUE(g.cut);
  EXPECT_EQ(g.frames.size(), static_cast<size_t>(MAX_FRAMES));
}

TEST(AnimationLimits, ADamagedFileGivesTheFramesBeforeTheDamage) {
  const Palette p = ramp_palette();
  Frames f = test_frames(320, 200, 9);
  Bytes flc = flc_of(f, p);
  size_t third = 128;
  // Each record starts with its size, so two steps from the 128-byte header reach the third frame.
  for (int k = 0; k < 2; ++k) third += u32(flc, third);
  flc.resize(third + 8);  // the third frame's header cut short
  Animation* a = open_memory(flc);
  ReadFrames r;
  EXPECT_EQ(read_flic_frames(*a, FrameGeometry{320, 200}, r).status, ReadStatus::partial);
  close_animation(a);
  EXPECT_EQ(r.frames.size(), 2u);

  Bytes gif;
  ByteOutput out;
  out.memory = &gif;
  ASSERT_TRUE(write_gif(out, f.image(), p));
  // Where this cut falls depends on how the frames compress, so the checks below set bounds and
  // not an exact count.
  gif.resize(gif.size() * 3 / 5);
  ReadFrames g;
  EXPECT_EQ(gif_frames(gif, 320, 200, g, p).status, ReadStatus::partial);
  ASSERT_GE(g.frames.size(), 1u);
  ASSERT_LE(g.frames.size(), f.pictures.size());
  for (size_t k = 0; k + 1 < g.frames.size(); ++k) {  // the last one as far as it came
    EXPECT_TRUE(std::equal(f.pictures[k].begin(), f.pictures[k].begin() + 64000, g.frames[k].get())) << k;
  }
}

TEST(MapFrames, FramesOfAnotherPaletteTakeTheNearestColours) {
  Palette a{}, b{};
  b.rgb[3 * 1] = 63;      // b: entry 1 red
  a.rgb[3 * 7] = 62;      // a: entry 7 nearly the same red
  a.rgb[3 * 8 + 2] = 63;  // a: entry 8 blue, which b has at 2
  b.rgb[3 * 2 + 2] = 63;
  ReadFrames r;
  r.palettes = {a, b};
  for (int k = 0; k < 2; ++k) {
    // Frame 0 uses a's indices 7 and 8, frame 1 uses b's 1 and 2, for nearly the same red and the
    // same blue; after mapping, both should hold 1 and 2.
    FrameBuffer f = new_frame_buffer();
    f[0] = k == 0 ? 7 : 1;
    f[1] = k == 0 ? 8 : 2;
    r.frames.push_back(std::move(f));
  }
  r.palette_of = {0, 1};
  // Keeps palette 1, which is b. Red 62 has no exact match there: entry 1 is 1 away, the black
  // entries 62.
  map_frames_to(r, 1, FrameGeometry{2, 1});
  EXPECT_EQ(r.frames[0][0], 1);
  EXPECT_EQ(r.frames[0][1], 2);
  // Index 1 is black in a, so mapping this frame from a's colours by mistake would not leave it at
  // 1.
  EXPECT_EQ(r.frames[1][0], 1) << "the frame in the palette kept stays";
  ASSERT_EQ(r.palettes.size(), 1u);
  EXPECT_EQ(std::memcmp(r.palettes[0].rgb, b.rgb, 768), 0);
}
