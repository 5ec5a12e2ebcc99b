// SAVE ASMSPRITES: the stores each group of four pixels becomes, the row
// length inside the offsets, the edges of an object, the symbol prefix, and
// whole files written by the command from a file choice and marked objects.
#include "export/asm_sprites.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "machine/frontend/frontend.h"
#include "program_fixture.h"
#include "temp_dir.h"

namespace {
// Runs the assembler export on pixels put into the work buffer or the current picture and compares
// the text it writes with lines worked out by hand. AsmSpritesTest works in a new temporary
// directory; its moves helper writes one rectangle's stores through the DOS file calls, and
// host_text reads them back on the host side. AsmSpritesCommandTest starts the program with a
// script of keys and mouse actions, and save_asm_sprites then runs as a whole. Its tests call
// start first, as that creates the directory and clears the picture.
std::string host_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A started program with a fresh temporary directory as the current one.
class AsmSpritesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    enter_dir();
  }
  void TearDown() override {
    // The saved directory becomes current again before the temporary one is deleted. host_dir is
    // still empty if enter_dir stopped early, and then there is nothing to delete.
    dos_chdir(saved_directory);
    if (!host_dir.empty()) std::filesystem::remove_all(host_dir);
    ProgramTest::TearDown();
  }
  void enter_dir() {
    // Saved before the change, for TearDown to return to. A failed ASSERT leaves only this
    // function, not its caller.
    ASSERT_TRUE(dos_getcwd(saved_directory, sizeof saved_directory));
    host_dir = make_temp_dir("pixasm");
    ASSERT_FALSE(host_dir.empty());
    ASSERT_TRUE(enter_host_dir(host_dir, &dos_dir));
  }
  // The moves of the rectangle as write_sprite_moves writes them.
  std::string moves(int x1, int y1, int w, int h) const {
    const std::string dos_path = dos_dir + "\\MOVES.ASM";
    // ok starts as true, and a failed write clears it. Mode "wb" empties the file, so repeated
    // calls in one test do not see each other's lines.
    AsmOutput out{dos_open(dos_path.c_str(), "wb"), true};
    EXPECT_NE(out.file, nullptr);
    if (out.file == nullptr) return "";
    write_sprite_moves(out, x1, y1, w, h);
    dos_close(out.file);
    EXPECT_TRUE(out.ok);
    // Read only after the close, so that buffered text has reached the file. The name created as
    // MOVES.ASM is found in lower case on the host.
    return host_text(host_dir + "/moves.asm");
  }
  static void put(int x, int y, std::initializer_list<uint8_t> values) {
    // x moves on after each value, filling one row to the right. Nothing stops at the edge, so a
    // list that is too long runs into the next row.
    for (uint8_t v : values) screen.work_buffer[y * screen.work_width + x++] = v;
  }

  char saved_directory[1024] = "";
  std::string host_dir;
  std::string dos_dir;
};

// The lines of routine n of prefix hero around its moves.
std::string routine(int n, int w, int h, const std::string& moves) {
  const std::string name = "hero" + std::to_string(n);
  // Width and height are printed as given, sign included: an object dragged 3 left and 1 up has DW
  // -3 and DW -1.
  return "_heroobj" + std::to_string(n) + "_width DW " + std::to_string(w) + "\n" +
         "_heroobj" + std::to_string(n) + "_height DW " + std::to_string(h) + "\n" +
         "\n"
         "rleobjput_" + name + "_ PROC NEAR\t; void rleobjput_" + name + "(int x, int y);\n"
         "\tpush edi\n"
         "\n"
         "\tmov edi, _screen_addr\n"
         "\tadd edi, eax\t; x\n"
         "\txor eax, eax\n"
         "\tmov ax, _screen_width\n"
         "\tmul edx\t; y\n"
         "\tadd edi, eax\n"
         "\n" +
         moves +
         "\n"
         "\tpop edi\n"
         "\tret\n"
         "rleobjput_" + name + "_ ENDP\n";
}

const char* const TRAILER =
    "\n"
    "_TEXT ENDS\n"
    "\n"
    "\tEND\n";
}  // namespace

TEST_F(AsmSpritesTest, EveryGroupOfFourGivesItsStores) {
  // p0 ... p3 = 11 22 33 44 where opaque; the group in the second row of the object.
  struct Case {
    // X is an opaque pixel; a dot is index 0, which must get no store.
    const char* pattern;
    const char* lines;
  } cases[] = {
      {"XXXX", "\tmov DWORD PTR 320[edi], 0x44332211\n"},
      {"XXX.", "\tmov WORD PTR 320[edi], 0x2211\n\tmov BYTE PTR 322[edi], 0x33\n"},
      {"XX.X", "\tmov WORD PTR 320[edi], 0x2211\n\tmov BYTE PTR 323[edi], 0x44\n"},
      {"X.XX", "\tmov BYTE PTR 320[edi], 0x11\n\tmov WORD PTR 322[edi], 0x4433\n"},
      {".XXX", "\tmov BYTE PTR 321[edi], 0x22\n\tmov WORD PTR 322[edi], 0x4433\n"},
      {"XX..", "\tmov WORD PTR 320[edi], 0x2211\n"},
      {"X.X.", "\tmov BYTE PTR 320[edi], 0x11\n\tmov BYTE PTR 322[edi], 0x33\n"},
      {"X..X", "\tmov BYTE PTR 320[edi], 0x11\n\tmov BYTE PTR 323[edi], 0x44\n"},
      {".XX.", "\tmov WORD PTR 321[edi], 0x3322\n"},
      {".X.X", "\tmov BYTE PTR 321[edi], 0x22\n\tmov BYTE PTR 323[edi], 0x44\n"},
      {"..XX", "\tmov WORD PTR 322[edi], 0x4433\n"},
      {"X...", "\tmov BYTE PTR 320[edi], 0x11\n"},
      {".X..", "\tmov BYTE PTR 321[edi], 0x22\n"},
      {"..X.", "\tmov BYTE PTR 322[edi], 0x33\n"},
      {"...X", "\tmov BYTE PTR 323[edi], 0x44\n"},
      {"....", ""},
  };
  // The offsets in the table are written for rows of 320 bytes.
  ASSERT_EQ(screen.work_width, 320);
  for (const Case& c : cases) {
    std::memset(screen.work_buffer, 0, visible());
    for (int i = 0; i < 4; ++i) {
      // Pixel i gets 0x11 * (i + 1), so each byte of a constant shows which pixel it came from.
      if (c.pattern[i] == 'X') put(100 + i, 8, {static_cast<uint8_t>(0x11 * (i + 1))});
    }
    // The object starts at row 7 and the group lies in row 8, hence offset 320. The lowest byte is
    // the leftmost pixel, so 11 22 33 44 reads 0x44332211.
    EXPECT_EQ(moves(100, 7, 4, 2), c.lines) << c.pattern;
  }
}

TEST_F(AsmSpritesTest, RowsEdgesAndValues) {
  struct Case {
    const char* what;
    int x1, y1, w, h;
    const char* lines;
  } cases[] = {
      {"eight opaque pixels: two DWORDs", 10, 5, 8, 1,
       "\tmov DWORD PTR 0[edi], 0x04030201\n\tmov DWORD PTR 4[edi], 0x08070605\n"},
      {"a partial group stops at the right edge", 10, 5, 6, 1,
       "\tmov DWORD PTR 0[edi], 0x04030201\n\tmov WORD PTR 4[edi], 0x0605\n"},
      {"one column", 13, 5, 1, 2, "\tmov BYTE PTR 0[edi], 0x4\n\tmov BYTE PTR 320[edi], 0xFF\n"},
      {"the second row starts at the row length", 13, 5, 2, 2,
       "\tmov WORD PTR 0[edi], 0x0504\n\tmov WORD PTR 320[edi], 0xEEFF\n"},
      {"zero width", 10, 5, 0, 2, ""},
      {"zero height", 10, 5, 8, 0, ""},
      {"dragged leftward", 18, 5, -8, 1, ""},
      {"dragged upward", 10, 6, 8, -1, ""},
  };
  std::memset(screen.work_buffer, 0, visible());
  // Fills columns 10 to 19, more than the cases cover: the object six wide must end with 5 and 6
  // although 7 and 8 follow in the picture.
  put(10, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Puts FF and EE in columns 13 and 14, under the 4 and 5 of the row above, so the case two
  // pixels wide gives 0x0504 and then 0xEEFF.
  put(10, 6, {0, 0, 0, 0xFF, 0xEE});
  for (const Case& c : cases) EXPECT_EQ(moves(c.x1, c.y1, c.w, c.h), c.lines) << c.what;
}

TEST_F(AsmSpritesTest, OffsetsFollowTheRowLengthOfTheDisplay) {
  // The mode change replaces the work buffer, so the pixels are put in after it.
  ASSERT_TRUE(set_display_mode(0x101));
  ASSERT_EQ(screen.work_width, 640);
  std::memset(screen.work_buffer, 0, visible());
  put(600, 470, {0x0A});
  put(600, 471, {0, 0x0A, 0x1F});
  // The second row begins with a 0, so its store starts at 640 + 1 = 641. A BYTE is printed
  // without leading zeros, a WORD with four digits.
  EXPECT_EQ(moves(600, 470, 3, 2), "\tmov BYTE PTR 0[edi], 0xA\n\tmov WORD PTR 641[edi], 0x1F0A\n");
}

// Runs the move lines as the processor would: each store puts its constant,
// little-endian, at base + offset of a screen 320 bytes wide.  False when a
// line is not a store or writes outside the screen.
bool replay(const std::string& lines, std::vector<uint8_t>& target, int base) {
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    char size[8] = "";
    int offset = 0;
    unsigned value = 0;
    if (std::sscanf(line.c_str(), "\tmov %7s PTR %d[edi], 0x%X", size, &offset, &value) != 3) return false;
    const int bytes = std::strcmp(size, "DWORD") == 0 ? 4 : std::strcmp(size, "WORD") == 0 ? 2 : 1;
    for (int i = 0; i < bytes; ++i) {
      // A negative position becomes a huge size_t, so the one comparison below rejects places
      // before the screen as well as past its end.
      const size_t at = static_cast<size_t>(base + offset + i);
      if (at >= target.size()) return false;
      // Lowest byte first: 0x44332211 puts 0x11 at the offset and 0x44 three bytes on.
      target[at] = static_cast<uint8_t>(value >> (8 * i));
    }
  }
  return true;
}

TEST_F(AsmSpritesTest, MovesDrawExactlyTheOpaquePixels) {
  unsigned seed = 12345;
  for (size_t i = 0; i < visible(); ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same pixels on each
    // run.
    seed = seed * 1103515245u + 12345u;
    // About one pixel in three is made transparent, which mixes gaps and opaque runs within the
    // groups.
    screen.work_buffer[i] = (seed >> 16) % 3 == 0 ? 0 : static_cast<uint8_t>(seed >> 24);
  }
  // Places the object at column 3, row 2 of the target, leaving a border on all sides where a
  // stray store would show.
  const int base = 2 * 320 + 3;
  // Widths around 4, 8 and 16 try whole groups as well as one, two or three pixels left over.
  for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17}) {
    for (int h : {1, 3}) {
      std::vector<uint8_t> target(320 * 8, 0xAA);
      ASSERT_TRUE(replay(moves(50, 60, w, h), target, base)) << w << "x" << h;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 320; ++x) {
          const int ox = x - 3, oy = y - 2;
          const bool inside = ox >= 0 && ox < w && oy >= 0 && oy < h;
          const uint8_t p = inside ? screen.work_buffer[(60 + oy) * 320 + 50 + ox] : 0;
          // Transparent pixels and everything outside the object must still hold the 0xAA fill.
          ASSERT_EQ(target[y * 320 + x], p != 0 ? p : 0xAA) << w << "x" << h << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(SpritePrefix, NameWithoutItsLastFourCharactersInLowerCase) {
  struct Case {
    const char* path;
    const char* prefix;
  } cases[] = {
      {"C:\\GAMES\\HERO.ASM", "hero"},
      {"C:\\GAMES\\SHIP1.S", "shi"},  // whatever the last four are
      {"C:\\GAMES.X\\AB", "ab"},      // fewer than four: the whole name
      {"C:\\ABCD", ""},
      {"C:\\ABCDE", "a"},
      {"BARE.ASM", "bare"},
      {"C:\\", ""},
  };
  for (const Case& c : cases) {
    char prefix[32];
    // Only the name after the last backslash counts, so the dot in GAMES.X plays no part. SHIP1.S
    // has seven characters; cutting four leaves SHI, in lower case.
    sprite_prefix(c.path, prefix, sizeof prefix);
    EXPECT_STREQ(prefix, c.prefix) << c.path;
  }
}

TEST_F(AsmSpritesTest, AFailedWriteIsNoted) {
  // Mode "rb" needs an existing file, so one is made first; writing to a file opened for reading
  // then fails.
  std::ofstream(host_dir + "/ro.asm") << "x";
  const std::string dos_path = dos_dir + "\\RO.ASM";
  AsmOutput out{dos_open(dos_path.c_str(), "rb"), true};
  ASSERT_NE(out.file, nullptr);
  write_asm_trailer(out);
  dos_close(out.file);
  EXPECT_FALSE(out.ok);
}

// The command with its input from a script: the file selector's keys, then
// the mouse marking the objects.
class AsmSpritesCommandTest : public AsmSpritesTest {
 protected:
  // Left empty because start does this work, loading the script before it calls startup. TearDown
  // is still that of AsmSpritesTest.
  void SetUp() override {}
  void start(const std::string& script) {
    ASSERT_TRUE(machine_load_script_text((script + "wait 1000\n").c_str()));
    machine_start_script();
    enter_dir();
    ASSERT_TRUE(startup());
    PictureSlot& slot = current_picture();
    // The command creates its file in the picture's directory, so this sends the output to the
    // temporary one.
    std::snprintf(slot.directory, sizeof slot.directory, "%s", dos_dir.c_str());
    std::memset(slot.pixels, 0, PICTURE_BYTES);
    std::memset(slot.palette.rgb, 20, sizeof slot.palette.rgb);
    // Three bytes make one entry: 0xFE becomes white and entry 0 black, over an even grey.
    std::memset(slot.palette.rgb + 3 * 0xFE, 63, 3);
    std::memset(slot.palette.rgb, 0, 3);
    edit.white_index = 0xFE;  // the rubber band must not reach the moves
  }
  static std::string typed_name(const char* name) {
    return std::string("key Left\ntype ") + name + "\nkey Right\nkey Enter\nwait 50\n";
  }
};

TEST_F(AsmSpritesCommandTest, TwoObjectsMarkedThenTheRightButton) {
  // Sizes are release point minus press point: 16 - 10 = 6 by 22 - 20 = 2, then 37 - 40 = -3 by 49
  // - 50 = -1, which gives a routine without stores. The right click ends the marking.
  start(typed_name("hero.asm") +
        "mouse 10 20\npress left\nmouse 13 21\nmouse 16 22\nrelease\n"
        "mouse 40 50\npress left\nmouse 37 49\nrelease\n"
        "click right\n");
  uint8_t* pixels = current_picture().pixels;
  const uint8_t row0[] = {1, 2, 3, 4, 5, 0, 0x77, 0x77};  // the two past the edge stay out
  const uint8_t row1[] = {0, 0x0A, 0x1F, 0};
  // Put in after start, which clears the picture. Row 0 becomes a DWORD and the BYTE 5 at offset
  // 4; row 1 begins with 0, so its WORD is at 320 + 1.
  std::memcpy(pixels + 20 * 320 + 10, row0, sizeof row0);
  std::memcpy(pixels + 21 * 320 + 10, row1, sizeof row1);
  const Palette palette_before = current_picture().palette;

  save_asm_sprites();

  EXPECT_EQ(host_text(host_dir + "/hero.asm"),
            std::string("_TEXT\tSEGMENT BYTE PUBLIC 'CODE'\n"
                        "\tASSUME CS:_TEXT, DS:_DATA\n"
                        "\tPUBLIC rleobjput_hero0_,\n"
                        "\t       _heroobj0_width, _heroobj0_height\n"
                        "\tEXTERN _screen_addr: DWORD\n"
                        "\tEXTERN _screen_width: WORD\n"
                        "\n"
                        "; *** START OF RLE-OBJECTS ***\n") +
                routine(0, 6, 2,
                        "\tmov DWORD PTR 0[edi], 0x04030201\n"
                        "\tmov BYTE PTR 4[edi], 0x5\n"
                        "\tmov WORD PTR 321[edi], 0x1F0A\n") +
                routine(1, -3, -1, "") + TRAILER);
  // Nothing of this name may stay behind beside the finished file.
  EXPECT_FALSE(std::filesystem::exists(host_dir + "/asmspr.$$$"));
  EXPECT_EQ(pixels[20 * 320 + 10], 1) << "the picture is not changed";
  EXPECT_EQ(pixels[20 * 320 + 11], 2);
  EXPECT_EQ(std::memcmp(&current_picture().palette, &palette_before, sizeof palette_before), 0);
  EXPECT_STREQ(current_picture().directory, dos_dir.c_str());
}

TEST_F(AsmSpritesCommandTest, NoObjectReplacesAnOldFileWithHeaderAndTrailer) {
  // ABC has fewer than four characters, so the prefix is the whole name in lower case, and the
  // file gets no extension.
  start(typed_name("ABC") + "click right\n");
  // Comes after start, which creates host_dir.
  std::ofstream(host_dir + "/abc") << "an older and much longer file than the new one, by far";
  save_asm_sprites();
  EXPECT_EQ(host_text(host_dir + "/abc"),
            std::string("_TEXT\tSEGMENT BYTE PUBLIC 'CODE'\n"
                        "\tASSUME CS:_TEXT, DS:_DATA\n"
                        "\tPUBLIC rleobjput_abc0_,\n"
                        "\t       _abcobj0_width, _abcobj0_height\n"
                        "\tEXTERN _screen_addr: DWORD\n"
                        "\tEXTERN _screen_width: WORD\n"
                        "\n"
                        "; *** START OF RLE-OBJECTS ***\n") +
                TRAILER);
  EXPECT_FALSE(std::filesystem::exists(host_dir + "/asmspr.$$$"));
}

TEST_F(AsmSpritesCommandTest, CancelledChoiceWritesNothing) {
  start("key Esc\n");
  std::ofstream(host_dir + "/hero.asm") << "old";
  save_asm_sprites();
  EXPECT_EQ(host_text(host_dir + "/hero.asm"), "old");
  int files = 0;
  // Counting the entries also catches an extra file left behind, which reading hero.asm alone
  // would not show.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(host_dir)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(AsmSpritesCommandTest, FileThatCannotBeCreatedWritesNothing) {
  start(typed_name("hero.asm") + "click right\n");
  // Follows start, which sets the directory itself. NOPE does not exist, so the file cannot be
  // created there.
  std::snprintf(current_picture().directory, sizeof current_picture().directory, "%s\\NOPE",
                dos_dir.c_str());
  save_asm_sprites();
  // Neither hero.asm nor a temporary file may appear.
  EXPECT_TRUE(std::filesystem::is_empty(host_dir));
}
