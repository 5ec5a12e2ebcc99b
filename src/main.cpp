// Host entry: reads the options, starts the window or the script front end,
// converts the picture argument to its DOS form and runs the program.
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "app/program.h"
#include "app/session/session.h"
#include "input/input.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/printable.h"
#include "machine/frontend/frontend.h"
#include "machine/host/settings.h"
#include "sound/music.h"
#include "video/display.h"

namespace {
const char USAGE[] =
    "usage: pixorra [options] [PICTURE]\n"
    "       pixorra --headless --script FILE [--audio none|wav:FILE] [PICTURE]\n"
    "\n"
    "  PICTURE                a picture (PIX PCX BMP TGA LBM/IFF PI1 PIC GIF PNG) or an FLI/FLC\n"
    "                         animation\n"
    "  --restore [N]          start with kept session N (see --sessions; without N the newest\n"
    "                         that is sound)\n"
    "  --sessions             list the kept sessions, newest first, and end\n"
    "  --scale N              window scale 1-16 (default: the largest whose window fits the desktop)\n"
    "  --fullscreen           start in full screen\n"
    "  --aspect 4:3|1:1       4:3 shows 320x200 and 640x400 with pixels 1.2 times taller, as the\n"
    "                         monitors of their day did; 1:1 (default) keeps pixels square\n"
    "  --audio auto|none|wav:FILE\n"
    "                         music of the info screen: the first sound device that starts (auto,\n"
    "                         default), none, or a WAV recording as long as the music played\n"
    "  --headless --script FILE\n"
    "                         no window: input from a script, virtual time, shots as PNG files\n"
    "  --watchdog SECONDS     with --script: abort when no input is asked for that long\n"
    "  --patience QUERIES     with --script: queries a line waits for a taker (default 100000)\n"
    "  --keep-session         with --script: read and keep the sessions as the window does (a\n"
    "                         script run leaves them and the settings file alone without it)\n"
    "  -h, --help             this text\n"
    "  --version              the version\n"
    "\n"
    "Keys in the window, besides the program's own:\n"
    "  F11                    full screen on and off\n"
    "  F10                    4:3 aspect on and off\n"
    "  F12                    key code 180, SWITCH GFXMODE (640x480, 320x200, 640x400)\n"
    "  Ctrl+Backspace         key code 127, CLEAR PIC\n"
    "  Ctrl+Z, Ctrl+Y         the picture a step back / forward in its history (Ctrl+Shift+Z too)\n"
    "  Ctrl+R                 key code 18: the newest kept session into the running program\n"
    "  closing the window     QUIT, as E\n"
    "\n"
    "Environment:\n"
    "  PIXORRA_DATA           the folder of DATA.ONE (default: next to the program, else\n"
    "                         ../share/pixorra from it)\n"
    "  PIXORRA_DRIVE_x        the host folder of DOS drive x: (A to Z); PIXORRA_DRIVE_C confines\n"
    "                         the program to its folder (C: is the host's root without it)\n"
    "  PIXORRA_HISTORY_MIB    the memory the undo history of all slots may take (default 64)\n"
    "  PIXORRA_DITHER         1 (or a level from 0 to 1): dither true-colour pictures to 256 colours\n"
    "  XDG_CONFIG_HOME, XDG_STATE_HOME  where the settings file and the kept session live\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display the window opens on (X11 when DISPLAY is set)\n"
    "  SDL_VIDEODRIVER        another of SDL's video drivers for the window\n";

struct Options {
  bool headless = false;
  bool restore = false;
  int restore_number = 0;  // 0: the newest sound session
  bool sessions = false;
  bool keep_session = false;
  const char* script = nullptr;
  int watchdog = 0;
  int patience = 0;
  std::string audio = "auto";
  WindowOptions window;
  const char* picture = nullptr;
  int ignored_pictures = 0;  // given after the first, which alone is opened
};

int fail(const std::string& message) {
  std::fprintf(stderr, "pixorra: %s\n", printable(message).c_str());
  return 2;
}

bool valid_audio(const std::string& a) {
  return a == "auto" || a == "none" || (a.rfind("wav:", 0) == 0 && a.size() > 4);
}

// A whole number from low to high; false for anything else or none.
bool number(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  long n = text != nullptr ? std::strtol(text, &end, 10) : 0;
  if (text == nullptr || *text == '\0' || *end != '\0' || n < low || n > high) return false;
  *out = n;
  return true;
}

// Parses the command line; returns -1 to go on, or an exit status.
int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long n = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("pixorra %s\n", PIXORRA_VERSION);
      return 0;
    } else if (a == "--restore") {
      o.restore = true;
      // A number right after it says which session; a picture is no argument of --restore.
      if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
        if (!number(value(), 1, 99, &n)) return fail("--restore takes a session number from 1 to 99");
        o.restore_number = static_cast<int>(n);
      }
    } else if (a == "--sessions") {
      o.sessions = true;
    } else if (a == "--keep-session") {
      o.keep_session = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      o.script = value();
      if (o.script == nullptr) return fail("--script needs a file");
    } else if (a == "--watchdog") {
      if (!number(value(), 1, 3600, &n)) return fail("--watchdog takes seconds from 1 to 3600");
      o.watchdog = static_cast<int>(n);
    } else if (a == "--patience") {
      if (!number(value(), 1, 100000000, &n)) return fail("--patience takes a number of queries");
      o.patience = static_cast<int>(n);
    } else if (a == "--audio") {
      const char* v = value();
      if (v == nullptr || !valid_audio(v)) return fail("--audio takes auto, none or wav:FILE");
      o.audio = v;
    } else if (a == "--scale") {
      if (!number(value(), 1, 16, &n)) return fail("--scale takes a number from 1 to 16");
      o.window.scale = static_cast<int>(n);
    } else if (a == "--aspect") {
      const char* v = value();
      if (v == nullptr || (std::strcmp(v, "4:3") != 0 && std::strcmp(v, "1:1") != 0))
        return fail("--aspect takes 4:3 or 1:1");
      o.window.aspect = std::strcmp(v, "4:3") == 0;
    } else if (a == "--fullscreen") {
      o.window.fullscreen = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + a + " (try --help)");
    } else if (o.picture == nullptr) {
      o.picture = argv[i];
    } else {
      ++o.ignored_pictures;
    }
  }
  // Only the first picture is opened, so that `pixorra *.pcx` starts with one.
  if (o.ignored_pictures > 0) {
    std::fprintf(stderr, "pixorra: only the first picture is opened; %d more %s ignored\n",
                 o.ignored_pictures, o.ignored_pictures == 1 ? "is" : "are");
  }
  if (o.headless && o.script == nullptr) return fail("--headless needs --script FILE");
  if (o.script != nullptr && !o.headless) return fail("--script needs --headless");
  if (o.restore && o.picture != nullptr) return fail("--restore takes no picture");
  if (o.restore && o.headless && !o.keep_session) return fail("--restore with --headless needs --keep-session");
  if (o.sessions && (o.headless || o.restore || o.picture != nullptr)) return fail("--sessions takes nothing else");
  if ((o.watchdog != 0 || o.patience != 0) && o.script == nullptr) return fail("--watchdog and --patience need --script");
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Picture-sized buffers always come straight from the kernel, zero and
  // untouched until written (glibc would otherwise raise the threshold
  // after the first such buffer is freed and clear later ones by hand).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Output past a file-size limit (the console line into a file, a picture,
  // a recording) is a failed write, never the end of the program.
  ignore_file_size_signal();
  Options options;
  int status = parse(argc, argv, options);
  if (status >= 0) return status;
  if (options.sessions) {
    print_kept_sessions();
    return 0;
  }
  if (!set_audio_output(options.audio, options.headless)) return fail("--audio wav:FILE takes no comma in FILE");
  if (!dos_check_drives()) return 2;
  if (options.headless) {
    if (!machine_load_script(options.script)) return 2;
    machine_start_script();
    if (options.watchdog != 0) machine_script_watchdog(options.watchdog);
    if (options.patience != 0) machine_script_patience(options.patience);
  } else if (!machine_start_window(options.window)) {
    return 1;
  } else {
    settings_switch(true);  // only a person at the window has settings; scripts run without
  }
  // Only a person at the window (or a test of the session itself) has kept
  // sessions: a script run neither reads nor writes them.
  program_options.keep = !options.headless || options.keep_session;
  program_options.restore = options.restore;
  program_options.restore_number = options.restore_number;
  program_options.typed_picture = options.picture;
  char dos_picture[1024] = "";
  char program_name[] = "PIXORRA.EXE";
  char* args[] = {program_name, dos_picture, nullptr};
  int count = 1;
  dos_report_missing_data();
  if (options.picture != nullptr && host_to_dos_path(options.picture, dos_picture, sizeof dos_picture)) {
    count = 2;
  } else if (options.picture != nullptr) {
    std::fprintf(stderr, "pixorra: %s has no DOS path: it lies on no drive (see PIXORRA_DRIVE_C)\n",
                 printable(options.picture).c_str());
  }
  status = program_main(count, args);
  machine_stop();
  return status;
}
