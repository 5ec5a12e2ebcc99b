// Playing a slot's frames on the screen: one after another in a loop, each
// for the slot's frame delay, in the slot's palette and without the panel,
// until a key or a click.  The current frame stays what it was.
#pragma once

void play_frames(int slot);
// The ticks (TIMER_RATE a second) from the start of the playback until
// frame number `shown` (counted from 0) is due.
unsigned long frame_due(unsigned long shown, int delay_ms);
