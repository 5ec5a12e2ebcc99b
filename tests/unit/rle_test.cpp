// Run-length packing: the packer's run choices, its give-up rule, and an
// unpacker that stays inside both of its buffers.
#include "gfx/rle.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// Packs into an output of n + RLE_PACK_SLACK bytes and checks that nothing
// was written from n on.
Bytes pack(const Bytes& input) {
  // The 0xA5 filler marks bytes not yet written, so a stray write past the input's length shows
  // unless it stores that same value.
  Bytes out(input.size() + RLE_PACK_SLACK, 0xA5);
  size_t n = rle_pack(input.data(), input.size(), out.data());
  for (size_t i = input.size(); i < out.size(); ++i) {
    EXPECT_EQ(out[i], 0xA5) << "written past n at " << i;
  }
  // When the packer gives up, n is 0 and the caller gets an empty vector; the tests below rely on
  // that.
  out.resize(n);
  return out;
}

// Parentheses pick the count-and-value constructor; braces would ask for a list of two bytes.
Bytes repeated(size_t n, uint8_t v) { return Bytes(n, v); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
}  // namespace

// A control byte with its top bit set repeats the next byte as often as its low 7 bits say: 0xAE
// is 0x80 + 46. With the top bit clear it is the number of literal bytes that follow.
TEST(RlePack, RunChoices) {
  struct Case {
    const char* what;
    // The long repeats in the inputs keep the result shorter than the input. Without its tail, {1,
    // 2, 2, 3} would take 5 bytes for 4 and the packer would give up.
    Bytes input, packed;
  } cases[] = {
      {"300 equal bytes: 127, 127, 46", repeated(300, 9), {0xFF, 9, 0xFF, 9, 0xAE, 9}},
      {"a pair at the start is a repeat run",
       concat({{7, 7, 1, 2, 3, 4, 5, 6}, repeated(10, 9)}),
       {0x82, 7, 6, 1, 2, 3, 4, 5, 6, 0x8A, 9}},
      {"a pair inside a literal run stays literal", concat({{1, 2, 2, 3}, repeated(10, 9)}),
       {4, 1, 2, 2, 3, 0x8A, 9}},
      {"three equal bytes end a literal run", concat({{1, 2, 5, 5, 5}, repeated(10, 0)}),
       {2, 1, 2, 0x83, 5, 0x8A, 0}},
      {"a pair just before the end stays literal", concat({repeated(10, 3), {1, 4, 4}}),
       {0x8A, 3, 3, 1, 4, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack(c.input), c.packed) << c.what;
  }
}

TEST(RlePack, LiteralRunsHoldAtMost127Bytes) {
  Bytes input;
  for (int i = 0; i < 200; ++i) input.push_back(static_cast<uint8_t>(i));
  // The zeros pay for the literals: 200 literals take 202 bytes and 300 zeros take 6, so 208 bytes
  // stand for 500.
  input.insert(input.end(), 300, 0);
  Bytes packed = pack(input);
  ASSERT_GT(packed.size(), 0u);
  EXPECT_EQ(packed[0], 127);
  // The first run fills bytes 0 to 127, so the second control byte is at 128 and counts the
  // remaining 200 - 127 = 73 literals.
  EXPECT_EQ(packed[128], 73);
  Bytes back(input.size());
  EXPECT_EQ(rle_unpack(packed.data(), packed.size(), back.data(), back.size()), input.size());
  EXPECT_EQ(back, input);
}

TEST(RlePack, GivesUpWhenNotShorter) {
  std::mt19937 random(7);
  Bytes noise(64000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  struct Case {
    const char* what;
    Bytes input;
  } cases[] = {
      {"empty", {}},
      {"one byte", {5}},
      {"a pair packs to 2 bytes, as long as itself", {5, 5}},
      {"random data", noise},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(pack(c.input).empty()) << c.what;
  }
  // Three equal bytes are the shortest input that packs, 2 bytes for 3.
  EXPECT_EQ(pack({5, 5, 5}), (Bytes{0x83, 5}));
}

TEST(RlePack, RoundTripsAtAwkwardSizes) {
  std::mt19937 random(11);
  // The sizes lie around 127, the longest run, and around twice that.
  for (size_t n : {3u, 7u, 126u, 127u, 128u, 129u, 254u, 255u, 256u, 1000u, 64000u}) {
    Bytes input(n);
    // Short runs of few values: a mix of repeats, pairs and literals.
    for (size_t i = 0; i < n;) {
      uint8_t v = static_cast<uint8_t>(random() % 4);
      for (size_t k = random() % 5 + 1; k > 0 && i < n; --k) input[i++] = v;
    }
    Bytes packed = pack(input);
    // Giving up is a valid answer here, and there is nothing to unpack.
    if (packed.empty()) continue;
    // The input holds only 0 to 3, so a byte left at 0xEE is one the unpacker missed.
    Bytes back(n, 0xEE);
    EXPECT_EQ(rle_unpack(packed.data(), packed.size(), back.data(), n), n) << n;
    EXPECT_EQ(back, input) << n;
  }
}

TEST(RleUnpack, StaysInsideBothBuffers) {
  struct Case {
    const char* what;
    Bytes input;
    size_t capacity;
    Bytes output;
  } cases[] = {
      {"0 and 128 are empty runs; 128 takes its value", {0, 0x80, 7, 2, 1, 2, 0x81, 3}, 8, {1, 2, 3}},
      {"a repeat is cut at the capacity", {0xFF, 4}, 5, {4, 4, 4, 4, 4}},
      {"a literal is cut at the capacity", {5, 1, 2, 3, 4, 5}, 3, {1, 2, 3}},
      {"a literal longer than the input", {9, 1, 2}, 16, {1, 2}},
      {"a repeat without its value", {3, 1, 2, 3, 0x85}, 16, {1, 2, 3}},
      {"nothing to unpack into", {0x85, 1}, 0, {}},
  };
  for (const Case& c : cases) {
    // Exactly sized buffers, so that a sanitizer build sees any overrun.
    Bytes input = c.input;
    // The extra byte is a guard, which catches a write just past the capacity even without a
    // sanitizer.
    Bytes out(c.capacity + 1, 0xEE);
    size_t written = rle_unpack(input.data(), input.size(), out.data(), c.capacity);
    EXPECT_EQ(written, c.output.size()) << c.what;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + written), c.output) << c.what;
    EXPECT_EQ(out[c.capacity], 0xEE) << c.what;
  }
}
