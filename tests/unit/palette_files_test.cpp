// Palette files: each reader on good, odd and hostile bytes (the .PAL kinds
// told apart by their content, the 6- and 8-bit rules, more than 256
// colours, counts and chunks that promise more than the file holds), the
// dispatch by extension, and every writer's file read back and checked
// against the widening rule.
#include <gtest/gtest.h>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include "files/palettes/palette_file.h"
#include "temp_dir.h"

namespace {
using Colour = std::array<int, 3>;

std::string repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

// n colour lines "R G B" (or RRGGBB) of the colour i, i, i.
std::string rgb_lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(i % 256) + " " + std::to_string(i % 256) + " 0\n";
  return s;
}
// In six bits this line is 4, 8, 12 (0x10, 0x20 and 0x30 shifted right by two), which is what the
// 300-line row of the table expects.
std::string hex_lines(int n) { return repeat("102030\n", n); }

// Low byte first: 300 is 0x012C and gives 2C 01. The braces build the string from a list of two
// characters, so a zero byte is kept, where a C string would end at it.
std::string le16(int v) { return {static_cast<char>(v & 255), static_cast<char>(v >> 8 & 255)}; }
// The low half goes first, as the low byte does in le16. The parameter is unsigned so that a size
// of 0xFFFFFFFF can be announced.
std::string le32(uint32_t v) { return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>(v >> 16)); }

// A RIFF PAL announcing `count` entries and holding `held` of them (entry i
// is 4i, 4i + 1, 4i + 2), with an odd-sized chunk before the data when asked.
std::string riff(int count, int held, bool other_chunk = false, uint32_t data_size = 0) {
  std::string entries;
  // Four bytes an entry, the last one being the flags, which hold no colour. The casts wrap from
  // entry 64 on (4 * 64 is 0 again), so the long palettes repeat themselves.
  for (int i = 0; i < held; ++i) entries += std::string{char(4 * i), char(4 * i + 1), char(4 * i + 2), 0};
  // The chunk's body is the version word, the announced count and the entries really held.
  // riff(10, 4) therefore says 10 but has 4 + 4 * 4 = 20 bytes, room for four entries.
  std::string data = le16(0x300) + le16(count) + entries;
  // The chunk announces 3 bytes and is followed by a pad byte that its size does not count, since
  // RIFF chunks start at even offsets. A reader that steps on by 3 instead of 4 would look for
  // "data" one byte too early.
  std::string chunks = other_chunk ? std::string("fact") + le32(3) + "abc" + '\0' : "";
  // A data_size of 0 stands for the true size. With 0xFFFFFFFF the chunk claims far more than the
  // 12 bytes that two entries take, and the reader has to go by what is there.
  chunks += "data" + le32(data_size != 0 ? data_size : static_cast<uint32_t>(data.size())) + data;
  // The outer size covers "PAL " and the chunks, but not the 8 bytes of "RIFF" and the size
  // itself: riff(4, 4) has 28 bytes of chunks, announces 32 and is 40 bytes long.
  return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "PAL " + chunks;
}

// 768 bytes: byte k is k mod 64, and with `eight_bit` the first one is 64.
std::string raw(bool eight_bit) {
  std::string s(768, '\0');
  // No byte exceeds 63 here, so the file passes for six-bit and its values are taken unchanged.
  // The single 64 set below is enough to have the whole file read as 8-bit: 64, 1, 2 then gives
  // 16, 0, 0.
  for (int k = 0; k < 768; ++k) s[k] = static_cast<char>(k % 64);
  if (eight_bit) s[0] = 64;
  return s;
}

// An ACT: byte k is k mod 256, and the tail's count when given.
std::string act(int tail_count = -1) {
  std::string s(768, '\0');
  for (int k = 0; k < 768; ++k) s[k] = static_cast<char>(k % 256);
  // The tail makes the file 772 bytes long. Its count is high byte first, unlike the RIFF words:
  // 300 gives 01 2C. The default is -1 and not 0 because a count of 0 is a case of its own.
  if (tail_count >= 0) s += std::string{char(tail_count >> 8), char(tail_count & 255), '\xFF', '\xFF'};
  return s;
}

// One row of the reader table. The bytes are a std::string, so they may contain zeros or be empty.
// An empty reason matches whatever the reader reports, and a refused row is not checked for count
// or colours.
struct ReadCase {
  const char* what;
  PaletteReadFn read;
  std::string bytes;
  ReadStatus status;
  int count;                  // when not refused
  std::vector<Colour> first;  // the first colours, 6-bit
  const char* reason;         // a part of the reason
};

// Gives failures a readable word in place of the enum's raw value.
const char* status_name(ReadStatus s) {
  return s == ReadStatus::read ? "read" : s == ReadStatus::partial ? "partial" : "refused";
}
}  // namespace

// Each row feeds its bytes to one reader directly, without a file or the choice by extension, and
// compares status, reason, count and the first few colours. To cover a new kind of input, add a
// row.
TEST(PaletteReaders, GoodOddAndHostileFiles) {
  const std::string GPL = "GIMP Palette\n";
  const std::string JASC = "JASC-PAL\r\n0100\r\n";
  const ReadCase cases[] = {
      // GIMP palettes.
      {"gpl with name, columns, comments",
       read_gpl,
       GPL + "Name: Two\nColumns: 4\n# a comment\n\n  0   0   0\tBlack\n255 128 4 Orange red\n",
       ReadStatus::read,
       2,
       {{0, 0, 0}, {63, 32, 1}},
       ""},
      {"gpl crlf, mark, tabs, no last newline",
       read_gpl,
       "\xEF\xBB\xBFGIMP Palette \r\n#\r\n\t12\t200\t255",
       ReadStatus::read,
       1,
       {{3, 50, 63}},
       ""},
      {"gpl old mac line ends",
       read_gpl,
       "GIMP Palette\r4 8 12\r16 20 24\r",
       ReadStatus::read,
       2,
       {{1, 2, 3}, {4, 5, 6}},
       ""},
      {"gpl long name cut, next line kept",
       read_gpl,
       GPL + "1 2 3 " + std::string(1000, 'a') + "\n4 4 4\n",
       ReadStatus::read,
       2,
       {{0, 0, 0}, {1, 1, 1}},
       ""},
      {"gpl 256 colours", read_gpl, GPL + rgb_lines(256), ReadStatus::read, 256, {{0, 0, 0}}, ""},
      {"gpl 300 colours", read_gpl, GPL + rgb_lines(300), ReadStatus::partial, 256, {{0, 0, 0}, {0, 0, 0}}, "256"},
      {"gpl no header", read_gpl, "GIMP\n0 0 0\n", ReadStatus::refused, 0, {}, "GIMP Palette"},
      {"gpl empty", read_gpl, "", ReadStatus::refused, 0, {}, "GIMP Palette"},
      {"gpl header only", read_gpl, GPL + "# nothing\n", ReadStatus::refused, 0, {}, "no colours"},
      {"gpl two numbers", read_gpl, GPL + "0 0 0\n10 20\n", ReadStatus::refused, 0, {}, "line 3"},
      {"gpl above 255", read_gpl, GPL + "256 0 0\n", ReadStatus::refused, 0, {}, "line 2"},
      {"gpl glued name", read_gpl, GPL + "1 2 3x\n", ReadStatus::refused, 0, {}, "line 2"},
      {"gpl negative", read_gpl, GPL + "-1 0 0\n", ReadStatus::refused, 0, {}, "line 2"},
      {"gpl commas", read_gpl, GPL + "1,2,3\n", ReadStatus::refused, 0, {}, "line 2"},
      {"gpl nul byte", read_gpl, GPL + "1 2 3" + '\0' + "\n", ReadStatus::refused, 0, {}, "line 2"},
      {"gpl endless digits", read_gpl, GPL + std::string(5000, '9') + " 0 0\n", ReadStatus::refused, 0, {}, "line 2"},
      {"gpl bad line after good ones", read_gpl, GPL + rgb_lines(20) + "zz\n", ReadStatus::refused, 0, {}, "line 22"},
      {"gpl megabytes of comments",
       read_gpl,
       GPL + repeat(std::string(1023, '#') + "\n", 5 << 10),
       ReadStatus::refused,
       0,
       {},
       "MiB"},
      // .PAL: JASC-PAL text.
      {"jasc",
       read_pal,
       JASC + "3\r\n255 0 0\r\n0 255 0\r\n0 0 255\r\n",
       ReadStatus::read,
       3,
       {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}},
       ""},
      {"jasc lines past the count", read_pal, JASC + "1\r\n8 8 8\r\nrubbish\r\n", ReadStatus::read, 1, {{2, 2, 2}}, ""},
      {"jasc 300 colours", read_pal, JASC + "300\n" + rgb_lines(300), ReadStatus::partial, 256, {{0, 0, 0}}, "300"},
      {"jasc cut off", read_pal, JASC + "4\n" + rgb_lines(3), ReadStatus::refused, 0, {}, "3 of 4"},
      {"jasc huge count", read_pal, JASC + "999999999\n" + rgb_lines(2), ReadStatus::refused, 0, {}, "2 of 999999999"},
      {"jasc count too long", read_pal, JASC + "9999999999\n", ReadStatus::refused, 0, {}, "line 3"},
      {"jasc no count", read_pal, JASC + "many\n", ReadStatus::refused, 0, {}, "line 3"},
      {"jasc count 0", read_pal, JASC + "0\n", ReadStatus::refused, 0, {}, "no colours"},
      {"jasc other version", read_pal, "JASC-PAL\n0200\n1\n0 0 0\n", ReadStatus::refused, 0, {}, "0100"},
      {"jasc bad colour line", read_pal, JASC + "2\n1 2 3\n4 5\n", ReadStatus::refused, 0, {}, "line 5"},
      // .PAL: raw 768 bytes.
      {"raw 6-bit", read_pal, raw(false), ReadStatus::read, 256, {{0, 1, 2}, {3, 4, 5}}, ""},
      {"raw 8-bit", read_pal, raw(true), ReadStatus::read, 256, {{16, 0, 0}, {0, 1, 1}}, ""},
      {"raw 767 bytes", read_pal, raw(false).substr(1), ReadStatus::refused, 0, {}, "767"},
      {"raw 769 bytes", read_pal, raw(false) + "x", ReadStatus::refused, 0, {}, "769"},
      // .PAL: RIFF.
      {"riff", read_pal, riff(4, 4), ReadStatus::read, 4, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, ""},
      {"riff odd chunk before the data", read_pal, riff(2, 2, true), ReadStatus::read, 2, {{0, 0, 0}, {1, 1, 1}}, ""},
      {"riff size beyond the file", read_pal, riff(2, 2, false, 0xFFFFFFFF), ReadStatus::read, 2, {{0, 0, 0}}, ""},
      {"riff 300 entries", read_pal, riff(300, 300), ReadStatus::partial, 256, {{0, 0, 0}}, "300"},
      {"riff count above the entries", read_pal, riff(10, 4), ReadStatus::refused, 0, {}, "4 of 10"},
      {"riff count 0", read_pal, riff(0, 0), ReadStatus::refused, 0, {}, "no colours"},
      {"riff without data", read_pal, "RIFF" + le32(4) + "PAL ", ReadStatus::refused, 0, {}, "data chunk"},
      {"riff short data chunk",
       read_pal,
       "RIFF" + le32(10) + "PAL data" + le32(2) + "ab",
       ReadStatus::refused,
       0,
       {},
       "data chunk of 2"},
      {"pal of nothing known", read_pal, "hello", ReadStatus::refused, 0, {}, "not JASC-PAL"},
      // Adobe colour tables.
      {"act", read_act, act(), ReadStatus::read, 256, {{0, 0, 0}, {0, 1, 1}}, ""},
      {"act with count 8", read_act, act(8), ReadStatus::read, 8, {{0, 0, 0}, {0, 1, 1}}, ""},
      {"act with count 0", read_act, act(0), ReadStatus::refused, 0, {}, "count of 0"},
      {"act with count 300", read_act, act(300), ReadStatus::partial, 256, {{0, 0, 0}}, "300"},
      {"act of 500 bytes", read_act, std::string(500, 'x'), ReadStatus::refused, 0, {}, "500 bytes"},
      // .HEX.
      {"hex",
       read_hex,
       "ff0044\n#00FF00\r\n\n  0000ff  \n",
       ReadStatus::read,
       3,
       {{63, 0, 17}, {0, 63, 0}, {0, 0, 63}},
       ""},
      {"hex 300 lines", read_hex, hex_lines(300), ReadStatus::partial, 256, {{4, 8, 12}}, "256"},
      {"hex four digits", read_hex, "ff0044\nff00\n", ReadStatus::refused, 0, {}, "line 2"},
      {"hex seven digits", read_hex, "ff00441\n", ReadStatus::refused, 0, {}, "line 1"},
      {"hex not hexadecimal", read_hex, "gg0000\n", ReadStatus::refused, 0, {}, "line 1"},
      {"hex spaced", read_hex, "ff 00 44\n", ReadStatus::refused, 0, {}, "line 1"},
      {"hex blank lines only", read_hex, "\n \n", ReadStatus::refused, 0, {}, "no colours"},
  };
  for (const ReadCase& c : cases) {
    // The size is passed along, so zero bytes do not end the input. The bytes belong to the table,
    // which outlives the reader.
    FileReader in = make_memory_reader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    // A new result for each row, so that no colours or count are left from the row before.
    PaletteColours out;
    const ReadResult r = c.read(in, out);
    // One side has to be a std::string: with two char pointers the macro would compare addresses
    // and not the words.
    EXPECT_EQ(status_name(r.status), std::string(status_name(c.status))) << c.what << ": " << r.reason;
    EXPECT_NE(std::string(r.reason).find(c.reason), std::string::npos) << c.what << ": " << r.reason;
    if (c.status == ReadStatus::refused) continue;
    EXPECT_EQ(out.count, c.count) << c.what;
    // Only the colours listed in the row are compared; the count above vouches for the number of
    // the others, not for their values.
    for (size_t i = 0; i < c.first.size(); ++i) {
      const Colour got = {out.rgb[3 * i], out.rgb[3 * i + 1], out.rgb[3 * i + 2]};
      EXPECT_EQ(got, c.first[i]) << c.what << ", colour " << i;
    }
  }
}

// The extension is what follows the last dot of the last path part, and it must match as a whole:
// GPLX and GP are no GPL, and a dot in a folder's name does not count.
TEST(PaletteFormats, ChosenByTheExtensionInAnyCase) {
  const struct {
    const char* name;
    const char* extension;  // nullptr: no palette file
  } cases[] = {
      {"DB16.GPL", ".GPL"}, {"c:\\pals\\db16.gpl", ".GPL"},
      {"A.Pal", ".PAL"},    {"A.ACT", ".ACT"},
      {"A.HEX", ".HEX"},    {"A.GPLX", nullptr},
      {"A.GP", nullptr},    {"C:\\X.GPL\\FILE", nullptr},
      {"NOEXT", nullptr},   {"A.", nullptr},
      {"A.PCX", nullptr},
  };
  for (const auto& c : cases) {
    const PaletteFormatRow* row = find_palette_format(c.name);
    if (c.extension == nullptr) {
      EXPECT_EQ(row, nullptr) << c.name;
    } else {
      // This has to be an ASSERT, since the next line reads through the pointer.
      ASSERT_NE(row, nullptr) << c.name;
      EXPECT_STREQ(row->extension, c.extension) << c.name;
    }
  }
}

// The tests put files into a host folder under lower-case names and hand them to the palette
// functions as DOS paths in capitals, so each load also depends on names being matched without
// regard to case.
class PaletteFileTest : public HostDirTest {
 protected:
  PaletteFileTest() : HostDirTest("pixpal") {}
  std::string dos(const std::string& name) const { return dos_root + "\\" + name; }
  static Palette numbered() {
    Palette p;
    // Values are within six bits, and neighbours differ because 7 is odd: 0, 7, 14 and so on,
    // running through all 64 values before repeating. A load that touches a wrong byte is thus
    // likely to show.
    for (int k = 0; k < 768; ++k) p.rgb[k] = static_cast<uint8_t>((k * 7) % 64);
    return p;
  }
};

TEST_F(PaletteFileTest, ALoadSetsTheFilesEntriesAndKeepsTheRest) {
  write_host("db16.gpl", "GIMP Palette\n" + rgb_lines(16));
  Palette palette = numbered();
  const Palette before = palette;
  const PaletteLoad load = load_palette_file(dos("DB16.GPL").c_str(), palette);
  EXPECT_EQ(load.result.status, ReadStatus::read);
  EXPECT_EQ(load.count, 16);
  for (int i = 0; i < 16; ++i) {
    // The file holds i in 8 bits, so entry 15 must come out as 3.
    EXPECT_EQ(palette.rgb[3 * i], i >> 2) << i;
    EXPECT_EQ(palette.rgb[3 * i + 2], 0) << i;
  }
  // Byte 48 is where entry 16 starts; the 720 bytes from there on are not in the file and must be
  // as before.
  EXPECT_EQ(0, std::memcmp(palette.rgb + 48, before.rgb + 48, 768 - 48));
}

TEST_F(PaletteFileTest, ARefusedLoadChangesNothing) {
  // The good line comes before the bad one on purpose: entry 0 would change if colours went into
  // the palette before the whole file had been read.
  write_host("bad.gpl", "GIMP Palette\n1 2 3\nnonsense\n");
  write_host("empty.hex", "");
  // The content is a valid GIMP palette, so it is the extension that has it refused. MISSING.ACT
  // in the list below is never written.
  write_host("notes.txt", "GIMP Palette\n1 2 3\n");
  for (const char* name : {"BAD.GPL", "EMPTY.HEX", "NOTES.TXT", "MISSING.ACT"}) {
    Palette palette = numbered();
    const PaletteLoad load = load_palette_file(dos(name).c_str(), palette);
    EXPECT_EQ(load.result.status, ReadStatus::refused) << name;
    EXPECT_EQ(0, std::memcmp(palette.rgb, numbered().rgb, 768)) << name;
  }
}

TEST_F(PaletteFileTest, EveryWriterIsReadBackAndWidensSixBits) {
  Palette palette;
  // A fixed seed gives the same palette in each run, so a failure can be repeated.
  std::mt19937 random(29);
  for (uint8_t& v : palette.rgb) v = static_cast<uint8_t>(random() % 64);
  palette.rgb[0] = 0, palette.rgb[1] = 32, palette.rgb[2] = 63;  // 0, 130, 255 in 8 bits
  // Entry 0 is looked for in the saved bytes themselves, because reading back alone would not
  // notice a writer and reader that share the same mistake. The .ACT row lists its characters in
  // braces to keep the leading zero byte.
  const struct {
    const char* name;
    std::string entry_0;  // how the file holds entry 0
  } cases[] = {
      {"OUT.GPL", "  0 130 255\tIndex 0\n"},
      {"OUT.PAL", "JASC-PAL\r\n0100\r\n256\r\n0 130 255\r\n"},
      {"OUT.HEX", "0082ff\n"},
      {"OUT.ACT", std::string{'\0', char(130), char(255)}},
  };
  for (const auto& c : cases) {
    char reason[160] = "";
    ASSERT_TRUE(save_palette_file(dos(c.name).c_str(), palette, reason, sizeof reason)) << c.name << ": " << reason;
    std::string host_name = c.name;  // a new file's name is made lower case
    // Through unsigned char, because tolower is undefined for negative values other than EOF.
    for (char& ch : host_name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string bytes = read_host(host_name);
    EXPECT_NE(bytes.find(c.entry_0), std::string::npos) << c.name;
    // Starts as all zeros, so the comparison below holds only if the load has filled in the
    // entries.
    Palette back = {};
    const PaletteLoad load = load_palette_file(dos(c.name).c_str(), back);
    EXPECT_EQ(load.result.status, ReadStatus::read) << c.name << ": " << load.result.reason;
    EXPECT_EQ(load.count, 256) << c.name;
    // Widening and narrowing cancel out: 32 is saved as 130, and 130 >> 2 is 32 again.
    EXPECT_EQ(0, std::memcmp(back.rgb, palette.rgb, 768)) << c.name;
  }
  const std::string act_bytes = read_host("out.act");
  // Exactly 768 bytes means that no count tail is written. It is an ASSERT because the loop
  // indexes up to 767.
  ASSERT_EQ(act_bytes.size(), 768u);
  for (int k = 0; k < 768; ++k) {
    const int v = palette.rgb[k];
    // The top two bits are repeated at the bottom so that 63 reaches 255: 252 | 3. For 32 it is
    // 128 | 2 = 130. The cast is needed where char is signed and 255 would read as -1.
    EXPECT_EQ(static_cast<uint8_t>(act_bytes[k]), (v << 2) | (v >> 4)) << k;
  }
}

TEST_F(PaletteFileTest, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  write_host("keep.gpl", "GIMP Palette\n1 2 3\n");
  // Leaves the file without write permission, which the save has to report as read-only instead of
  // replacing the file.
  std::filesystem::permissions(host_path("keep.gpl"), std::filesystem::perms::owner_read);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"KEEP.GPL", "read-only"},
      {"OUT.TXT", ".GPL"},
      {"NOWHERE\\OUT.GPL", "the folder does not exist"},
  };
  for (const auto& c : cases) {
    char reason[160] = "";
    EXPECT_FALSE(save_palette_file(dos(c.name).c_str(), numbered(), reason, sizeof reason)) << c.name;
    EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << c.name << ": " << reason;
  }
  EXPECT_EQ(read_host("keep.gpl"), "GIMP Palette\n1 2 3\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root)) names.push_back(e.path().filename().string());
  // The listing must be exactly the old file, so a half-written OUT file or a temporary under
  // whatever name would fail here.
  EXPECT_EQ(names, std::vector<std::string>{"keep.gpl"});
}
