// Loading the window front end.  The window is a module of its own
// (pixorra-window.so, which alone links SDL2 and through it the X11,
// Wayland and other display libraries), so that a run without a window
// never loads them.  It lies next to the executable in the build tree, or
// in the installed library folder, found from the executable's own place.
#include <dlfcn.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "machine/frontend/frontend.h"

namespace {
using StartWindow = bool (*)(const WindowOptions*);
using StopWindow = void (*)();

StopWindow stop_window = nullptr;

bool display_given() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

std::string executable_folder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  *slash = '\0';
  return path;
}

template <typename Function>
Function symbol(void* module, const char* name) {
  void* address = dlsym(module, name);
  Function f = nullptr;
  static_assert(sizeof f == sizeof address);
  std::memcpy(&f, &address, sizeof f);
  return f;
}

void* open_module(std::string& error) {
  const std::string folder = executable_folder();
  for (const char* place : {"", "/" PIXORRA_WINDOW_MODULE_PLACE}) {
    std::string path = folder + place + "/" PIXORRA_WINDOW_MODULE;
    if (access(path.c_str(), R_OK) != 0) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) return module;
    error = dlerror();
    return nullptr;
  }
  error = std::string(PIXORRA_WINDOW_MODULE " is neither in ") + folder + " nor in " + folder + "/" +
          PIXORRA_WINDOW_MODULE_PLACE;
  return nullptr;
}
}  // namespace

bool machine_start_window(const WindowOptions& options) {
  if (!display_given()) {
    std::fprintf(stderr,
                 "pixorra: no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
                 "(--headless --script FILE runs without one)\n");
    return false;
  }
  std::string error;
  void* module = open_module(error);
  StartWindow start = module != nullptr ? symbol<StartWindow>(module, "pixorra_window_start") : nullptr;
  stop_window = module != nullptr ? symbol<StopWindow>(module, "pixorra_window_stop") : nullptr;
  if (start == nullptr || stop_window == nullptr) {
    std::fprintf(stderr, "pixorra: cannot load the window: %s\n", module != nullptr ? dlerror() : error.c_str());
    return false;
  }
  return start(&options);
}

void machine_stop() {
  if (stop_window != nullptr) stop_window();
}
