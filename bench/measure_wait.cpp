// The window's sleeping rule against the host's clock: opens the window,
// times one wait_for_input(MS) there (the info screen's wait), prints it.
//   measure_wait MS [--scale N]
// Built next to pixorra, so that it finds the window module as pixorra does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "app/program.h"
#include "input/input.h"
#include "machine/frontend/frontend.h"
#include "video/display.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: measure_wait MS [--scale N]\n");
    return 2;
  }
  const int ms = std::atoi(argv[1]);
  WindowOptions options;
  if (argc >= 4 && std::strcmp(argv[2], "--scale") == 0) options.scale = std::atoi(argv[3]);
  if (!machine_start_window(options)) return 1;
  init_display(MODE_320x200);
  reset_mouse();
  start_timer();
  present();
  wait_for_input(0);  // the first frame is on the screen before the clock starts
  const auto start = std::chrono::steady_clock::now();
  wait_for_input(ms);
  const auto took = std::chrono::steady_clock::now() - start;
  shut_down();
  machine_stop();
  std::printf("wait_for_input(%d): %.1f ms\n", ms, std::chrono::duration<double, std::milli>(took).count());
  return 0;
}
