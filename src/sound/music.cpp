// The music layer: the library is set up and the module loaded by sound_open,
// started by music_start, fed by sound_tick from the timer's tick handler,
// and stopped and shut down by music_stop and sound_close.  Nothing here
// calls the library from inside player_tick, which runs under its lock.
#include "sound/music.h"
#include <mikmod.h>
#include <cstdio>
#include "input/input.h"
#include "machine/dos.h"
#include "sound/module_reader.h"

SoundState sound{};

namespace {
constexpr int MAX_MODULE_CHANNELS = 64;
constexpr int SOUND_BLASTER_DEVICE = 3;

// The drivers tried in order.  ALSA is left out: with no sound card its
// failed start aborts the process.  No Sound comes last and always starts.
MDRIVER* const DEVICE_DRIVERS[] = {&drv_pulseaudio, &drv_sdl, &drv_oss, &drv_nos};

// The library's own tick handler, which player_tick runs.
MikMod_player_t library_tick = nullptr;

void register_loaders() {
  MikMod_RegisterLoader(&load_mod);
  MikMod_RegisterLoader(&load_s3m);
  MikMod_RegisterLoader(&load_xm);
  // The 15-instrument test accepts nearly anything, so it is asked last.
  MikMod_RegisterLoader(&load_m15);
}

void register_drivers() {
  if (sound.output == AudioOutput::WavFile) {
    MikMod_RegisterDriver(&drv_wav);
  } else {
    for (MDRIVER* d : DEVICE_DRIVERS) MikMod_RegisterDriver(d);
  }
}

// The timer's hook: the output is fed only while the music plays.
void music_timer_tick() {
  if (music_playing()) sound_tick();
}

void register_player() {
  MikMod_player_t previous = MikMod_RegisterPlayer(player_tick);
  if (previous != player_tick) library_tick = previous;
}

bool start_driver(MDRIVER* driver, const char* parameters) {
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias(driver->Alias));
  return md_device != 0 && MikMod_Init(parameters) == 0;
}

// Device 0 tries the drivers one by one and takes the first that starts.
bool init_driver(int device) {
  switch (sound.output) {
    case AudioOutput::WavFile:
      return start_driver(&drv_wav, ("file=" + sound.wav_file).c_str());
    case AudioOutput::Silent:
      return start_driver(&drv_nos, "");
    case AudioOutput::Device:
      break;
  }
  if (device != 0) {
    md_device = static_cast<UWORD>(device);
    return MikMod_Init("") == 0;
  }
  for (MDRIVER* d : DEVICE_DRIVERS) {
    if (start_driver(d, "")) return true;
  }
  return false;
}

void print_driver_line() {
  char line[160];
  std::snprintf(line, sizeof line, "Using %s for %d bit %s sound at %u Hz\n\n", md_driver->Name,
                (md_mode & DMODE_16BITS) ? 16 : 8, (md_mode & DMODE_STEREO) ? "stereo" : "mono",
                static_cast<unsigned>(md_mixfreq));
  dos_console_write(line);
}

// The library's global music volume (0-128) for a player volume of 0-100.
void set_volume(int volume) {
  sound.music_volume = volume;
  md_musicvolume = static_cast<UBYTE>(volume * 128 / 100);
}

MODULE* load_module(const char* file_name) {
  ModuleReader reader;
  if (!open_module_reader(reader, file_name)) return nullptr;
  MODULE* module = Player_LoadGeneric(&reader.core, MAX_MODULE_CHANNELS, 0);
  close_module_reader(reader);
  return module;
}
}  // namespace

bool set_audio_output(const std::string& option, bool headless) {
  sound.output = AudioOutput::Device;
  sound.wav_file.clear();
  if (option.rfind("wav:", 0) == 0) {
    sound.wav_file = option.substr(4);
    sound.output = AudioOutput::WavFile;
    return sound.wav_file.find(',') == std::string::npos;
  }
  if (option == "none" || headless) sound.output = AudioOutput::Silent;
  return true;
}

bool sound_open(const char* file_name, int device, int extra_voices, unsigned rate) {
  if (!sound.music_ready) {
    sound.music_ready = true;
    md_mixfreq = static_cast<UWORD>(device == SOUND_BLASTER_DEVICE ? rate : 44100);
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    register_loaders();
    register_drivers();
    register_player();
    if (!init_driver(device)) {
      // Nothing is set up, so the next call tries the driver again.
      sound.music_ready = false;
      return false;
    }
    print_driver_line();
    set_music_tick(music_timer_tick);
    sound.music_channels = extra_voices;
    if (extra_voices > 0) MikMod_SetNumVoices(-1, extra_voices);
  }
  MODULE* module = load_module(file_name);
  if (module == nullptr) return false;
  sound.music_module = module;
  sound.music_channels += module->numchn;
  return true;
}

void music_start(bool repeat, int volume) {
  if (!sound.music_ready) return;
  MODULE* module = sound.music_module;
  if (module == nullptr) return;
  Player_Stop();
  set_volume(volume);
  module->wrap = repeat ? 1 : 0;
  Player_Start(module);
  sound.music_playing = true;
}

bool music_playing() { return sound.music_playing; }

void sound_tick() {
  if (!sound.music_ready) return;
  MikMod_Update();
  if (sound.music_volume < 1) {
    sound.music_playing = false;
    Player_Stop();
  }
}

void player_tick() {
  if (sound.music_module != nullptr && library_tick != nullptr) library_tick();
}

void music_stop() {
  if (!sound.music_ready) return;
  set_volume(0);
  Player_Stop();
}

void sound_close() {
  if (!sound.music_ready) return;
  Player_Stop();
  MODULE* module = sound.music_module;
  if (module != nullptr) Player_Free(module);
  set_music_tick(nullptr);
  MikMod_Exit();
  sound.music_module = nullptr;
  sound.music_ready = false;
  sound.music_playing = false;
}
