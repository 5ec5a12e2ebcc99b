// Showing cycling colours.  While CYCLE is on, the screens that show the
// current slot's picture (the main screen, every tool, the lens, a block
// being placed) give the display the palette turned to the present moment:
// one upload when a range makes a step, and a timer alarm for the next
// step, so that an idle loop sleeps until then.  Cycling off costs nothing.
#pragma once
#include "state/cycling.h"
#include "video/screen.h"

// CYCLE on or off; off puts the stored palette `stored` back on the display
// (when one is given) and clears the alarm.
void set_cycling(bool on, const Palette* stored);
// The ticks gone since cycling was turned on.
int64_t cycle_ticks();
// `stored` with the current slot's ranges turned to the present moment.
void cycled_now(const Palette& stored, Palette& shown);
// Hands `shown` to `upload` unless it is what was handed over last and the
// display still holds what that left there; then sets the alarm for the
// next step.  true when it uploaded.
bool cycle_show(const Palette& shown, void (*upload)(const Palette&));
// For the loops that show the current slot in its own palette: nothing
// while cycling is off, else cycle_show of the slot's palette turned to now.
void cycle_frame();
