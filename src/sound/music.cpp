// The music layer: the library is set up and the module loaded by sound_open,
// started by music_start, fed by sound_tick from the timer's tick handler,
// and stopped and shut down by music_stop and sound_close.  Nothing here
// calls the library from inside player_tick, which runs under its lock.
// The library itself is loaded by the first sound_open.
#include "sound/music.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/printable.h"
#include "machine/pc/records.h"
#include "sound/mikmod_library.h"
#include "sound/module_reader.h"

namespace {
// The music closed and the output back to its start.
void reset_sound() {
  sound_close();
  reset_in_place(sound);
}
}  // namespace
PIXORRA_RECORD_RESET(options, SoundState, sound, reset_sound);

namespace {
constexpr int MAX_MODULE_CHANNELS = 64;
constexpr int SOUND_BLASTER_DEVICE = 3;
// The WAV writer has no clock of its own: every update writes this much,
// however little time has passed.
constexpr long WAV_UPDATE_BYTES = 32768;

// The drivers tried in order.  ALSA is left out: with no sound card its
// failed start aborts the process.  No Sound comes last and always starts.
MDRIVER* const* const DEVICE_DRIVERS[] = {&mikmod.drv_pulseaudio, &mikmod.drv_sdl, &mikmod.drv_oss,
                                          &mikmod.drv_nos};

// The library's own tick handler, which player_tick runs.
PIXORRA_KEPT(MikMod_player_t, library_tick) = nullptr;  // the library's own, found once

void register_loaders() {
  mikmod.RegisterLoader(mikmod.load_mod);
  mikmod.RegisterLoader(mikmod.load_s3m);
  mikmod.RegisterLoader(mikmod.load_xm);
  // The 15-instrument test accepts nearly anything, so it is asked last.
  mikmod.RegisterLoader(mikmod.load_m15);
}

void register_drivers() {
  if (sound.output == AudioOutput::WavFile) {
    mikmod.RegisterDriver(mikmod.drv_wav);
    mikmod.RegisterDriver(mikmod.drv_nos);
  } else {
    for (MDRIVER* const* d : DEVICE_DRIVERS) {
      if (*d != nullptr) mikmod.RegisterDriver(*d);
    }
  }
}

// The timer's hook: the output is fed only while the music plays.
void music_timer_tick() {
  if (music_playing()) sound_tick();
}

void register_player() {
  MikMod_player_t previous = mikmod.RegisterPlayer(player_tick);
  if (previous != player_tick) library_tick = previous;
}

// A recording that holds nothing (the file could not be written at all, for
// example on a full disk) is not left behind as an empty file.
void remove_empty_recording() {
  std::error_code error;
  if (std::filesystem::is_regular_file(sound.wav_file, error) &&
      std::filesystem::file_size(sound.wav_file, error) == 0) {
    std::filesystem::remove(sound.wav_file, error);
  }
}

// After the library closed the recording: one line when less came into the
// file than was played, and no empty file left.
void check_recording() {
  std::error_code error;
  const auto size = std::filesystem::file_size(sound.wav_file, error);
  if (error) return;
  constexpr long long WAV_HEADER_BYTES = 44;
  const UWORD mode = *mikmod.md_mode;
  const long long frame_bytes = ((mode & DMODE_16BITS) ? 2 : 1) * ((mode & DMODE_STEREO) ? 2 : 1);
  const long long expected = WAV_HEADER_BYTES + sound.frames_written * frame_bytes;
  if (static_cast<long long>(size) >= expected) return;
  std::fprintf(stderr, "pixorra: %s: the recording could not be written in full (%lld of %lld bytes)%s\n",
               printable(sound.wav_file).c_str(), static_cast<long long>(size), expected,
               size == 0 ? "; the empty file is removed" : "");
  remove_empty_recording();
}

bool start_driver(MDRIVER* driver, const char* parameters) {
  if (driver == nullptr) return false;
  *mikmod.md_device = static_cast<UWORD>(mikmod.DriverFromAlias(driver->Alias));
  return *mikmod.md_device != 0 && mikmod.Init(parameters) == 0;
}

// Device 0 tries the drivers one by one and takes the first that starts.
bool init_driver(int device) {
  switch (sound.output) {
    case AudioOutput::WavFile:
      ignore_file_size_signal();
      errno = 0;
      if (start_driver(mikmod.drv_wav, ("file=" + sound.wav_file).c_str())) return true;
      // The music plays all the same, into silence.
      std::fprintf(stderr, "pixorra: %s: cannot write the recording (%s); the music plays silently\n",
                   printable(sound.wav_file).c_str(), errno != 0 ? std::strerror(errno) : "refused");
      remove_empty_recording();
      sound.output = AudioOutput::Silent;
      return start_driver(mikmod.drv_nos, "");
    case AudioOutput::Silent:
      return start_driver(mikmod.drv_nos, "");
    case AudioOutput::Device:
      break;
  }
  if (device != 0) {
    *mikmod.md_device = static_cast<UWORD>(device);
    return mikmod.Init("") == 0;
  }
  for (MDRIVER* const* d : DEVICE_DRIVERS) {
    if (start_driver(*d, "")) return true;
  }
  return false;
}

void print_driver_line() {
  char line[160];
  const UWORD mode = *mikmod.md_mode;
  std::snprintf(line, sizeof line, "Using %s for %d bit %s sound at %u Hz\n\n", (*mikmod.md_driver)->Name,
                (mode & DMODE_16BITS) ? 16 : 8, (mode & DMODE_STEREO) ? "stereo" : "mono",
                static_cast<unsigned>(*mikmod.md_mixfreq));
  dos_console_write(line);
}

// The library's global music volume (0-128) for a player volume of 0-100.
void set_volume(int volume) {
  sound.music_volume = volume;
  *mikmod.md_musicvolume = static_cast<UBYTE>(volume * 128 / 100);
}

MODULE* load_module(const char* file_name) {
  ModuleReader reader;
  if (!open_module_reader(reader, file_name)) return nullptr;
  MODULE* module = mikmod.LoadGeneric(&reader.core, MAX_MODULE_CHANNELS, 0);
  close_module_reader(reader);
  return module;
}

// A program that ends while the music plays (the window closed on the info
// screen, a script that ran out) still shuts the library down, which
// completes a WAV recording's header.
void close_at_exit() { sound_close(); }

// A WAV recording holds as much sound as the music has played: each sound
// tick stands for two timer ticks of playing, and the writer is updated
// only while what it wrote falls short of that.
void update_recording() {
  const UWORD mode = *mikmod.md_mode;
  const long frame_bytes = ((mode & DMODE_16BITS) ? 2 : 1) * ((mode & DMODE_STEREO) ? 2 : 1);
  ++sound.ticks_played;
  const long long due = sound.ticks_played * 2LL * *mikmod.md_mixfreq / TIMER_RATE;
  while (sound.frames_written < due) {
    mikmod.Update();
    sound.frames_written += WAV_UPDATE_BYTES / frame_bytes;
  }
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
    if (!load_mikmod()) return false;
    static bool closes_at_exit = false;
    if (!closes_at_exit) closes_at_exit = std::atexit(close_at_exit) == 0;
    sound.music_ready = true;
    *mikmod.md_mixfreq = static_cast<UWORD>(device == SOUND_BLASTER_DEVICE ? rate : 44100);
    *mikmod.md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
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
    if (extra_voices > 0) mikmod.SetNumVoices(-1, extra_voices);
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
  mikmod.Stop();
  set_volume(volume);
  module->wrap = repeat ? 1 : 0;
  sound.ticks_played = 0;
  sound.frames_written = 0;
  mikmod.Start(module);
  sound.music_playing = true;
}

bool music_playing() { return sound.music_playing; }

void sound_tick() {
  if (!sound.music_ready) return;
  if (sound.output == AudioOutput::WavFile) {
    update_recording();
  } else {
    mikmod.Update();
  }
  if (sound.music_volume < 1) {
    sound.music_playing = false;
    mikmod.Stop();
  }
}

void player_tick() {
  if (sound.music_module != nullptr && library_tick != nullptr) library_tick();
}

void music_stop() {
  if (!sound.music_ready) return;
  set_volume(0);
  mikmod.Stop();
}

void sound_close() {
  if (!sound.music_ready) return;
  mikmod.Stop();
  MODULE* module = sound.music_module;
  if (module != nullptr) mikmod.Free(module);
  set_music_tick(nullptr);
  mikmod.Exit();
  if (sound.output == AudioOutput::WavFile) check_recording();
  sound.music_module = nullptr;
  sound.music_ready = false;
  sound.music_playing = false;
}
