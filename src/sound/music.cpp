// The music layer: nothing plays until a module is started.
#include <atomic>
#include "sound/music.h"

namespace {
std::atomic<bool> playing{false};
}

bool music_playing() { return playing; }

void sound_tick() {}
