// Decoding a picture file in process, side by side: the program's reader
// (through its dispatch row, from memory, into a 640 x 480 slot, without
// what a load shows afterwards) and
// libavcodec's decoder of the same file (its packet read once by libavformat,
// then decoded again and again).  Each decodes the file `repeats` times; the
// best of three such rounds is reported as milliseconds per picture.  The
// program's first decode of a file is reported too: a picture of more than
// 255 colours is quantized then, and its later decodes take the kept result.
//
//   decode_vs_ffmpeg [--repeats N] FILE...
//   prints: file, pixorra first ms, pixorra ms, ffmpeg ms, ffmpeg / pixorra
//
// With --animation, each FILE is an FLI or FLC played through all its frames
// `repeats` times (default 20) by the program's player from memory and by
// libavcodec's FLIC decoder over its packets, read once by libavformat; the
// best of three rounds is reported as frames per second.
//
//   decode_vs_ffmpeg --animation [--repeats N] FILE...
//   prints: file, frames, pixorra fps, ffmpeg fps, pixorra / ffmpeg
//
//   decode_vs_ffmpeg --ours [--repeats N] FILE...
//   the program's readers alone (for counting their cycles with perf stat)
//   decode_vs_ffmpeg --dump FILE...
//   prints: file and a checksum of what the program's reader made of it (the
//   slot and the palette, in 640 x 480 and 320 x 200), so that a speed-up can
//   be shown to give the same bytes
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "files/animations/flic.h"
#include "files/picture/picture.h"
#include "machine/frontend/frontend.h"
#include "state/workspace.h"

namespace {
using Clock = std::chrono::steady_clock;

double best_of_three(int repeats, const auto& decode_once) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    auto t0 = Clock::now();
    for (int i = 0; i < repeats; ++i) decode_once();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / repeats;
    best = std::min(best, ms);
  }
  return best;
}

std::string upper_extension(const std::string& path) {
  std::string ext = path.substr(path.rfind('.'));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The program's reader: -1 when it refuses the file; `first` gets the time
// of the first decode.
double pixorra_ms(const std::string& path, int repeats, double& first) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  const PictureReaderRow* found = find_reader_row(upper_extension(path).c_str());
  if (found == nullptr) return -1;
  const PictureReaderRow row{found->text, found->read, false};
  static std::vector<uint8_t> slot(PICTURE_BYTES);
  Palette palette{};
  bool ok = true;
  auto decode = [&] {
    FileReader reader = make_memory_reader(bytes.data(), bytes.size());
    ok = read_picture(reader, row, slot.data(), PICTURE_BYTES, palette).status == ReadStatus::read && ok;
  };
  auto t0 = Clock::now();
  decode();
  first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  double ms = best_of_three(repeats, decode);
  return ok ? ms : -1;
}

// libavcodec's decoder of the file's first packet: -1 when it cannot.
double ffmpeg_ms(const std::string& path, int repeats) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
  double ms = -1;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  AVCodecContext* context = nullptr;
  if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0) {
    const AVCodecParameters* parameters = format->streams[0]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (context != nullptr && avcodec_parameters_to_context(context, parameters) >= 0) {
      context->thread_count = 1;
      if (avcodec_open2(context, codec, nullptr) >= 0 && av_read_frame(format, packet) >= 0) {
        bool ok = true;
        ms = best_of_three(repeats, [&] {
          ok = avcodec_send_packet(context, packet) >= 0 && avcodec_receive_frame(context, frame) >= 0 && ok;
          av_frame_unref(frame);
        });
        if (!ok) ms = -1;
      }
    }
  }
  avcodec_free_context(&context);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return ms;
}
std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The program's player over every frame, from memory: frames per second, or
// -1 when a frame does not play.
double pixorra_fps(const std::string& path, int repeats, int& frames) {
  std::vector<uint8_t> bytes = file_bytes(path);
  static std::vector<uint8_t> destination(PICTURE_BYTES);
  bool ok = true;
  frames = 0;
  auto play_all = [&] {
    Animation* a = open_animation_from(make_memory_reader(bytes.data(), bytes.size()));
    if (a == nullptr) {
      ok = false;
      return;
    }
    frames = a->frames;
    for (int k = 0; k < a->frames && ok; ++k) ok = play_frame(*a, destination.data(), a->width, a->height);
    close_animation(a);
  };
  double ms = best_of_three(repeats, play_all);
  return ok && frames > 0 ? 1000.0 * frames / ms : -1;
}

// libavcodec's decoder over every packet of the file, the packets read once.
double ffmpeg_fps(const std::string& path, int repeats) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
  double fps = -1;
  std::vector<AVPacket*> packets;
  AVFrame* frame = av_frame_alloc();
  AVCodecContext* context = nullptr;
  if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0) {
    const AVCodecParameters* parameters = format->streams[0]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    for (AVPacket* p = av_packet_alloc(); av_read_frame(format, p) >= 0; p = av_packet_alloc()) packets.push_back(p);
    if (context != nullptr && avcodec_parameters_to_context(context, parameters) >= 0 && !packets.empty()) {
      context->thread_count = 1;
      if (avcodec_open2(context, codec, nullptr) >= 0) {
        bool ok = true;
        double ms = best_of_three(repeats, [&] {
          for (AVPacket* p : packets) {
            ok = avcodec_send_packet(context, p) >= 0 && avcodec_receive_frame(context, frame) >= 0 && ok;
            av_frame_unref(frame);
          }
        });
        if (ok) fps = 1000.0 * static_cast<double>(packets.size()) / ms;
      }
    }
  }
  for (AVPacket*& p : packets) av_packet_free(&p);
  avcodec_free_context(&context);
  av_frame_free(&frame);
  avformat_close_input(&format);
  return fps;
}

int animations(const std::vector<std::string>& files, int repeats) {
  std::printf("%-26s %7s %12s %12s %7s\n", "file", "frames", "pixorra fps", "ffmpeg fps", "ratio");
  for (const std::string& f : files) {
    int frames = 0;
    double ours = pixorra_fps(f, repeats, frames);
    double theirs = ffmpeg_fps(f, repeats);
    std::string name = f.substr(f.rfind('/') + 1);
    std::printf("%-26s %7d %12.0f %12.0f %7.2f\n", name.c_str(), frames, ours, theirs,
                ours > 0 && theirs > 0 ? ours / theirs : 0.0);
  }
  return 0;
}

// FNV-1a over the slot and the palette.
uint64_t checksum(const std::vector<uint8_t>& slot, const Palette& palette, uint64_t h) {
  for (uint8_t b : slot) h = (h ^ b) * 1099511628211ull;
  for (uint8_t b : palette.rgb) h = (h ^ b) * 1099511628211ull;
  return h;
}

// What the reader makes of the file in both display widths, over a slot and
// a palette of a fixed pattern.
void dump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  const PictureReaderRow* found = find_reader_row(upper_extension(path).c_str());
  if (found == nullptr) return;
  const PictureReaderRow row{found->text, found->read, false};
  uint64_t h = 14695981039346656037ull;
  const int sizes[2][2] = {{640, 480}, {320, 200}};
  for (const auto& size : sizes) {
    screen.work_width = size[0];
    screen.work_height = size[1];
    std::vector<uint8_t> slot(PICTURE_BYTES);
    Palette palette{};
    for (size_t i = 0; i < slot.size(); ++i) slot[i] = static_cast<uint8_t>(i * 7 + i / 640);
    for (size_t i = 0; i < sizeof palette.rgb; ++i) palette.rgb[i] = static_cast<uint8_t>(i % 61);
    FileReader reader = make_memory_reader(bytes.data(), bytes.size());
    const ReadStatus status = read_picture(reader, row, slot.data(), PICTURE_BYTES, palette).status;
    h = checksum(slot, palette, h ^ static_cast<uint64_t>(status));
  }
  screen.work_width = 640;
  screen.work_height = 480;
  std::printf("%016llx %s\n", static_cast<unsigned long long>(h), path.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  int repeats = -1;
  bool animation = false, dumping = false, ours_only = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--animation") == 0) {
      animation = true;
    } else if (std::strcmp(argv[i], "--dump") == 0) {
      dumping = true;
    } else if (std::strcmp(argv[i], "--ours") == 0) {
      ours_only = true;
    } else if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
      repeats = std::atoi(argv[++i]);
    } else {
      files.push_back(argv[i]);
    }
  }
  av_log_set_level(AV_LOG_QUIET);
  machine_start_null();
  picture_messages.quiet = true;
  screen.work_width = 640;
  screen.work_height = 480;
  if (animation) return animations(files, repeats > 0 ? repeats : 20);
  if (dumping) {
    for (const std::string& f : files) dump(f);
    return 0;
  }
  if (repeats <= 0) repeats = 200;
  std::printf("%-26s %10s %10s %10s %7s\n", "file", "first ms", "pixorra ms", "ffmpeg ms", "ratio");
  for (const std::string& f : files) {
    double first = -1;
    double ours = pixorra_ms(f, repeats, first);
    double theirs = ours_only ? -1 : ffmpeg_ms(f, repeats);
    std::string name = f.substr(f.rfind('/') + 1);
    if (ours < 0 || theirs < 0) {
      std::printf("%-26s %10.3f %10.3f %10.3f %7s\n", name.c_str(), first, ours, theirs, "-");
    } else {
      std::printf("%-26s %10.3f %10.3f %10.3f %7.2f\n", name.c_str(), first, ours, theirs, theirs / ours);
    }
  }
  return 0;
}
