// The music library, loaded when INFOS first needs it rather than with the
// program: libmikmod brings some fifty sound-system libraries with it, and
// a run that plays no music should not wait for the dynamic linker to
// resolve them.  The functions, variables, drivers and loaders the music
// layer uses, found by name.
#pragma once
#include <mikmod.h>

struct MikModLibrary {
  bool loaded;
  decltype(&MikMod_RegisterLoader) RegisterLoader;
  decltype(&MikMod_RegisterDriver) RegisterDriver;
  decltype(&MikMod_RegisterPlayer) RegisterPlayer;
  decltype(&MikMod_DriverFromAlias) DriverFromAlias;
  decltype(&MikMod_Init) Init;
  decltype(&MikMod_Exit) Exit;
  decltype(&MikMod_Update) Update;
  decltype(&MikMod_SetNumVoices) SetNumVoices;
  decltype(&Player_LoadGeneric) LoadGeneric;
  decltype(&Player_Start) Start;
  decltype(&Player_Stop) Stop;
  decltype(&Player_Free) Free;
  UWORD* md_device;
  UWORD* md_mixfreq;
  UWORD* md_mode;
  UBYTE* md_musicvolume;
  MDRIVER** md_driver;
  MLOADER *load_mod, *load_s3m, *load_xm, *load_m15;
  // Drivers this build of the library may lack are nullptr then.
  MDRIVER *drv_wav, *drv_nos, *drv_pulseaudio, *drv_sdl, *drv_oss;
};

extern MikModLibrary mikmod;

// Loads the library once; false (with a line on standard error) when it or
// one of the names it must have is missing.
bool load_mikmod();
