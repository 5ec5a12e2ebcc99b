// Host entry: reads the options, starts the window or the script front end,
// converts the picture argument to its DOS form and runs the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "app/program.h"
#include "machine/dos_files.h"
#include "machine/frontend.h"
#include "sound/music.h"

namespace {
const char USAGE[] =
    "usage: pixorra [options] [PICTURE]\n"
    "  PICTURE               a picture (PIX PCX BMP TGA LBM/IFF PI1 PIC GIF PNG) or an FLI/FLC animation\n"
    "  --headless --script FILE   run without a window, input from a script\n"
    "  --audio auto|none|wav:FILE music output (default auto)\n"
    "  --scale N             window scaling factor (default: fits the screen)\n"
    "  --fullscreen          start in full screen (F11 toggles)\n"
    "  --help, --version\n";

struct Options {
  bool headless = false;
  const char* script = nullptr;
  std::string audio = "auto";
  WindowOptions window;
  const char* picture = nullptr;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "pixorra: %s\n", message.c_str());
  return 2;
}

bool valid_audio(const std::string& a) {
  return a == "auto" || a == "none" || (a.rfind("wav:", 0) == 0 && a.size() > 4);
}

// Parses the command line; returns -1 to go on, or an exit status.
int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (a == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("pixorra %s\n", PIXORRA_VERSION);
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      o.script = value("--script");
      if (o.script == nullptr) return fail("--script needs a file");
    } else if (a == "--audio") {
      const char* v = value("--audio");
      if (v == nullptr || !valid_audio(v)) return fail("--audio takes auto, none or wav:FILE");
      o.audio = v;
    } else if (a == "--scale") {
      const char* v = value("--scale");
      char* end = nullptr;
      long n = v != nullptr ? std::strtol(v, &end, 10) : 0;
      if (v == nullptr || *end != '\0' || n < 1 || n > 16) return fail("--scale takes a number from 1 to 16");
      o.window.scale = static_cast<int>(n);
    } else if (a == "--fullscreen") {
      o.window.fullscreen = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + a + " (try --help)");
    } else if (o.picture == nullptr) {
      o.picture = argv[i];
    } else {
      return fail("only one picture can be given");
    }
  }
  if (o.headless && o.script == nullptr) return fail("--headless needs --script FILE");
  if (o.script != nullptr && !o.headless) return fail("--script needs --headless");
  return -1;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  int status = parse(argc, argv, options);
  if (status >= 0) return status;
  if (!set_audio_output(options.audio, options.headless)) return fail("--audio wav:FILE takes no comma in FILE");
  if (options.headless) {
    if (!machine_load_script(options.script)) return 2;
    machine_start_script();
  } else if (!machine_start_window(options.window)) {
    return 1;
  }
  char dos_picture[1024] = "";
  char program_name[] = "PIXORRA.EXE";
  char* args[] = {program_name, dos_picture, nullptr};
  int count = 1;
  if (options.picture != nullptr) {
    host_to_dos_path(options.picture, dos_picture, sizeof dos_picture);
    count = 2;
  }
  status = program_main(count, args);
  machine_stop();
  return status;
}
