// Speed of FLI/FLC decoding: a long 320 x 200 animation (moving boxes over a
// shaded background, the first frame as a byte run, the others as deltas),
// played frame by frame into a buffer without the frame delay.  The files are
// kept in $FLIC_BENCH_DIR (default /tmp/pixorra_flic_bench) so that
// flic_vs_ffmpeg.sh can time another decoder on the same bytes.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "files/animations/flic.h"
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"

namespace {
using Bytes = std::vector<uint8_t>;
constexpr int W = 320, H = 200, FRAMES = 500;

void le16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void le32(Bytes& b, uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}

Bytes make_chunk(uint16_t type, Bytes body) {
  if (body.size() % 2) body.push_back(0);
  Bytes c;
  le32(c, static_cast<uint32_t>(body.size() + 6));
  le16(c, type);
  c.insert(c.end(), body.begin(), body.end());
  return c;
}

Bytes make_frame(const std::vector<Bytes>& chunks) {
  Bytes data;
  for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
  Bytes f;
  le32(f, static_cast<uint32_t>(data.size() + 16));
  le16(f, 0xF1FA);
  le16(f, static_cast<unsigned>(chunks.size()));
  f.resize(16, 0);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// Frame k of the scene.
Bytes scene(int k) {
  Bytes p(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p[y * W + x] = static_cast<uint8_t>(16 + (y + x / 40) / 8);
  for (int b = 0; b < 8; ++b) {
    int bw = 20 + 6 * b, bh = 14 + 4 * b;
    int x0 = (k * (b + 1) * 3 + b * 37) % (W - bw), y0 = (k * (b + 2) + b * 23) % (H - bh);
    for (int y = y0; y < y0 + bh; ++y)
      for (int x = x0; x < x0 + bw; ++x) p[y * W + x] = static_cast<uint8_t>(64 + 16 * b + (x - x0 + y - y0) % 16);
  }
  return p;
}

// Type 15 for the first frame: runs of 3 or more, literals between them.
Bytes encode_byte_run(const Bytes& p) {
  Bytes b;
  for (int y = 0; y < H; ++y) {
    const uint8_t* r = &p[y * W];
    Bytes packets;
    int n = 0;
    for (int x = 0; x < W; ++n) {
      int run = 1;
      while (x + run < W && run < 127 && r[x + run] == r[x]) ++run;
      if (run >= 3) {
        packets.insert(packets.end(), {static_cast<uint8_t>(run), r[x]});
        x += run;
        continue;
      }
      int lit = 0;
      while (x + lit < W && lit < 127 &&
             !(x + lit + 2 < W && r[x + lit] == r[x + lit + 1] && r[x + lit] == r[x + lit + 2]))
        ++lit;
      lit = std::max(lit, 1);
      packets.push_back(static_cast<uint8_t>(-lit));
      packets.insert(packets.end(), r + x, r + x + lit);
      x += lit;
    }
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), packets.begin(), packets.end());
  }
  return b;
}

// Spans of changed bytes in one row, at word boundaries when `words`.
struct Span {
  int start, end;
};
std::vector<Span> changed_spans(const uint8_t* a, const uint8_t* b, bool words) {
  std::vector<Span> spans;
  int step = words ? 2 : 1;
  for (int x = 0; x < W;) {
    if (std::equal(a + x, a + x + step, b + x)) {
      x += step;
      continue;
    }
    int e = x + step;
    // Short unchanged gaps are cheaper inside the span.
    while (e < W && !std::equal(a + e, a + std::min(W, e + 4), b + e)) e += step;
    spans.push_back({x, e});
    x = e;
  }
  return spans;
}

// Type 12 (FLI) or 7 (FLC) from the previous frame to this one.
Bytes encode_delta(const Bytes& prev, const Bytes& cur, bool words) {
  Bytes lines;
  int count = 0, first = -1, skipped = 0;
  for (int y = 0; y < H; ++y) {
    std::vector<Span> spans = changed_spans(&prev[y * W], &cur[y * W], words);
    if (spans.empty() && (words || first < 0)) {
      ++skipped;
      continue;
    }
    if (first < 0) first = y;
    if (words && skipped > 0) le16(lines, static_cast<unsigned>(-skipped) & 0xFFFF);
    skipped = 0;
    ++count;
    Bytes packets;
    int n = 0, x = 0;
    for (Span s : spans) {
      for (int at = s.start; at < s.end;) {
        int skip = std::min(at - x, 254);
        x += skip;
        int len = std::min(s.end - x, words ? 254 : 127);
        packets.push_back(static_cast<uint8_t>(skip));
        packets.push_back(static_cast<uint8_t>(words ? len / 2 : len));
        packets.insert(packets.end(), &cur[y * W + x], &cur[y * W + x + len]);
        x += len;
        at = x;
        ++n;
      }
    }
    if (words) {
      le16(lines, static_cast<unsigned>(n));
    } else {
      lines.push_back(static_cast<uint8_t>(n));
    }
    lines.insert(lines.end(), packets.begin(), packets.end());
  }
  Bytes b;
  if (words) {
    le16(b, static_cast<unsigned>(count));
  } else {
    // From the first changed row on every row is a line, unchanged ones with no packets.
    le16(b, static_cast<unsigned>(std::max(first, 0)));
    le16(b, static_cast<unsigned>(count));
  }
  b.insert(b.end(), lines.begin(), lines.end());
  return b;
}

Bytes colour_chunk(bool flc) {
  Bytes b;
  le16(b, 1);
  b.insert(b.end(), {0, 0});
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) {
      int v = (i * (c + 1) * 5) % 64;
      b.push_back(static_cast<uint8_t>(flc ? v << 2 : v));
    }
  return make_chunk(flc ? 4 : 11, b);
}

Bytes make_file(bool flc) {
  Bytes h(128, 0);
  h[4] = flc ? 0x12 : 0x11;
  h[5] = 0xAF;
  h[6] = FRAMES & 0xFF;
  h[7] = FRAMES >> 8;
  h[8] = W & 0xFF;
  h[9] = W >> 8;
  h[10] = H;
  h[12] = 8;
  h[16] = flc ? 14 : 1;  // 70 frames a second, either way
  if (flc) h[80] = 128;
  Bytes prev = scene(0);
  Bytes f = make_frame({colour_chunk(flc), make_chunk(15, encode_byte_run(prev))});
  h.insert(h.end(), f.begin(), f.end());
  for (int k = 1; k < FRAMES; ++k) {
    Bytes cur = scene(k);
    f = make_frame({make_chunk(flc ? 7 : 12, encode_delta(prev, cur, flc))});
    h.insert(h.end(), f.begin(), f.end());
    prev = cur;
  }
  uint32_t size = static_cast<uint32_t>(h.size());
  for (int i = 0; i < 4; ++i) h[i] = static_cast<uint8_t>(size >> (8 * i));
  return h;
}

// The file's DOS path, written once per run.
std::string bench_file(bool flc) {
  const char* dir = std::getenv("FLIC_BENCH_DIR");
  std::string host = std::string(dir ? dir : "/tmp/pixorra_flic_bench");
  std::filesystem::create_directories(host);
  host += flc ? "/long.flc" : "/long.fli";
  Bytes bytes = make_file(flc);
  std::ofstream(host, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  char dos[1024];
  host_to_dos_path(host.c_str(), dos, sizeof dos);
  return dos;
}

// Whether the player gives every frame of the scene (the encoder's check).
bool plays_the_scene(const std::string& name, std::vector<uint8_t>& destination) {
  Animation* a = open_animation(name.c_str());
  bool same = a != nullptr;
  for (int k = 0; k < FRAMES && same; ++k) {
    same = play_frame(*a, destination.data(), W, H) && destination == scene(k);
  }
  close_animation(a);
  return same;
}

void BM_PlayFrames(benchmark::State& state) {
  machine_start_null();
  bool flc = state.range(0) != 0;
  std::string name = bench_file(flc);
  std::vector<uint8_t> destination(W * H);
  if (!plays_the_scene(name, destination)) {
    state.SkipWithError("the file does not play back as the scene");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    Animation* a = open_animation(name.c_str());
    if (a == nullptr) {
      state.SkipWithError("the animation did not open");
      return;
    }
    for (int k = 0; k < FRAMES; ++k) {
      if (!play_frame(*a, destination.data(), W, H)) {
        state.SkipWithError("a frame did not play");
        break;
      }
    }
    frames += FRAMES;
    close_animation(a);
    benchmark::DoNotOptimize(destination.data());
  }
  state.SetItemsProcessed(frames);
  state.SetLabel(flc ? "FLC, word delta" : "FLI, line delta");
}
BENCHMARK(BM_PlayFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
