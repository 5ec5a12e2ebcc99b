// Loading the music library by its shared-object name (see mikmod_library.h).
#include "sound/mikmod_library.h"
#include <cstdio>
#include "machine/host/shared_library.h"
#include "machine/pc/records.h"

// Collects the addresses of libmikmod's functions, variables, loaders and drivers in one table,
// through which the music layer makes its library calls. load_mikmod fills a local table and
// copies it to mikmod only once the required names are found, so a failed attempt leaves mikmod
// untouched and can be repeated. sound_open runs it before it uses any of these pointers.
PIXORRA_KEPT(MikModLibrary, mikmod){};  // loaded once, for the whole run

bool load_mikmod() {
  // sound_close shuts the library down but does not unload it, so the pointers still hold at the
  // next sound_open.
  if (mikmod.loaded) return true;
  const char* error = nullptr;
  void* library = open_shared_library(PIXORRA_MIKMOD_LIBRARY, &error);
  if (library == nullptr) {
    std::fprintf(stderr, "pixorra: cannot load the music library: %s\n", error);
    return false;
  }
  MikModLibrary m{};
  // The && chain stops at the first name not found, so no later lookup comes between that failure
  // and the error text printed below.
  bool all = find_symbol(library, "MikMod_RegisterLoader", m.RegisterLoader) &&
             find_symbol(library, "MikMod_RegisterDriver", m.RegisterDriver) &&
             find_symbol(library, "MikMod_RegisterPlayer", m.RegisterPlayer) &&
             find_symbol(library, "MikMod_DriverFromAlias", m.DriverFromAlias) && find_symbol(library, "MikMod_Init", m.Init) &&
             find_symbol(library, "MikMod_Exit", m.Exit) && find_symbol(library, "MikMod_Update", m.Update) &&
             find_symbol(library, "MikMod_SetNumVoices", m.SetNumVoices) &&
             find_symbol(library, "Player_LoadGeneric", m.LoadGeneric) && find_symbol(library, "Player_Start", m.Start) &&
             find_symbol(library, "Player_Stop", m.Stop) && find_symbol(library, "Player_Free", m.Free) &&
             find_symbol(library, "md_device", m.md_device) && find_symbol(library, "md_mixfreq", m.md_mixfreq) &&
             find_symbol(library, "md_mode", m.md_mode) && find_symbol(library, "md_musicvolume", m.md_musicvolume) &&
             find_symbol(library, "md_driver", m.md_driver) && find_symbol(library, "load_mod", m.load_mod) &&
             find_symbol(library, "load_s3m", m.load_s3m) && find_symbol(library, "load_xm", m.load_xm) &&
             find_symbol(library, "load_m15", m.load_m15) && find_symbol(library, "drv_wav", m.drv_wav) &&
             find_symbol(library, "drv_nos", m.drv_nos);
  if (!all) {
    std::fprintf(stderr, "pixorra: the music library %s lacks %s\n", PIXORRA_MIKMOD_LIBRARY, shared_library_error());
    close_shared_library(library);
    return false;
  }
  // These results are ignored: a null driver is skipped by register_drivers and refused by
  // start_driver, and drv_nos, required above, remains to fall back on.
  find_symbol(library, "drv_pulseaudio", m.drv_pulseaudio);
  find_symbol(library, "drv_sdl", m.drv_sdl);
  find_symbol(library, "drv_oss", m.drv_oss);
  m.loaded = true;
  mikmod = m;
  return true;
}
