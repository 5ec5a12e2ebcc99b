// The music layer as the timer sees it.
#pragma once

// Whether a module is playing.
bool music_playing();
// One step of the player and the output (runs at interrupt time).
void sound_tick();
