// The music layer over libmikmod: driver and module set-up, start, the
// periodic update the timer's tick handler runs, stop and shut-down.
#pragma once
#include <atomic>
#include <string>

struct MODULE;

// Where the music goes, chosen once by the host entry.
enum class AudioOutput {
  Device,   // the first sound device whose driver starts, else silence
  Silent,   // the No Sound driver
  WavFile,  // the library's WAV writer into wav_file
};

struct SoundState {
  std::atomic<bool> music_ready;
  std::atomic<MODULE*> music_module;
  std::atomic<bool> music_playing;
  std::atomic<int> music_volume;  // the global player volume, 0-100
  int music_channels;             // extra voices plus the module's channels
  // A WAV recording's pace: sound ticks since the music started, and the
  // sample frames written meanwhile.
  long long ticks_played, frames_written;
  AudioOutput output;
  std::string wav_file;
};

extern SoundState sound;

// Takes --audio auto|none|wav:FILE; the script front end never uses a device.
// false for a WAV file name the library cannot take (one with a comma).
bool set_audio_output(const std::string& option, bool headless);

// Sets up the library (once) and loads the module; false when either fails.
bool sound_open(const char* file_name, int device, int extra_voices, unsigned rate);
// Starts the loaded module from its beginning.
void music_start(bool repeat, int volume);
// Whether a module is playing.
bool music_playing();
// One step of the output (runs at interrupt time).
void sound_tick();
// Silences and stops playback.
void music_stop();
// Frees the module and shuts the library down.
void sound_close();
// The library's tick callback: one tick of the module at its tempo.
void player_tick();
