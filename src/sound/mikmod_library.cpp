// Loading the music library by its shared-object name (see mikmod_library.h).
#include "sound/mikmod_library.h"
#include <dlfcn.h>
#include <cstdio>
#include <cstring>

MikModLibrary mikmod{};

namespace {
template <typename T>
bool find(void* library, const char* name, T& out) {
  void* address = dlsym(library, name);
  static_assert(sizeof out == sizeof address);
  std::memcpy(&out, &address, sizeof out);
  return address != nullptr;
}
}  // namespace

bool load_mikmod() {
  if (mikmod.loaded) return true;
  void* library = dlopen(PIXORRA_MIKMOD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "pixorra: cannot load the music library: %s\n", dlerror());
    return false;
  }
  MikModLibrary m{};
  bool all = find(library, "MikMod_RegisterLoader", m.RegisterLoader) &&
             find(library, "MikMod_RegisterDriver", m.RegisterDriver) &&
             find(library, "MikMod_RegisterPlayer", m.RegisterPlayer) &&
             find(library, "MikMod_DriverFromAlias", m.DriverFromAlias) && find(library, "MikMod_Init", m.Init) &&
             find(library, "MikMod_Exit", m.Exit) && find(library, "MikMod_Update", m.Update) &&
             find(library, "MikMod_SetNumVoices", m.SetNumVoices) &&
             find(library, "Player_LoadGeneric", m.LoadGeneric) && find(library, "Player_Start", m.Start) &&
             find(library, "Player_Stop", m.Stop) && find(library, "Player_Free", m.Free) &&
             find(library, "md_device", m.md_device) && find(library, "md_mixfreq", m.md_mixfreq) &&
             find(library, "md_mode", m.md_mode) && find(library, "md_musicvolume", m.md_musicvolume) &&
             find(library, "md_driver", m.md_driver) && find(library, "load_mod", m.load_mod) &&
             find(library, "load_s3m", m.load_s3m) && find(library, "load_xm", m.load_xm) &&
             find(library, "load_m15", m.load_m15) && find(library, "drv_wav", m.drv_wav) &&
             find(library, "drv_nos", m.drv_nos);
  if (!all) {
    std::fprintf(stderr, "pixorra: the music library %s lacks %s\n", PIXORRA_MIKMOD_LIBRARY, dlerror());
    dlclose(library);
    return false;
  }
  find(library, "drv_pulseaudio", m.drv_pulseaudio);
  find(library, "drv_sdl", m.drv_sdl);
  find(library, "drv_oss", m.drv_oss);
  m.loaded = true;
  mikmod = m;
  return true;
}
