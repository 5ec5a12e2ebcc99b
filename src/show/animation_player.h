// Playing FLI and FLC animations on the screen: frame after frame into the
// work buffer at the animation's speed, the colours straight into the DAC,
// until a stop key (Esc, Space, Enter, either Ctrl, the joystick's button).
// Loading one means playing it once and keeping the last frame and the
// palette it left.
#pragma once
#include "files/animations/flic.h"
#include "state/workspace.h"

// Plays into the work buffer until a stop key, the time limit (ticks; 0 or
// less: none) or, without repeat, the last frame; true when the file was an
// animation and at least one frame was read.  `shown`, when given, gets the
// number of frames read and shown.
bool play_animation(const char* name, bool repeat, long time_limit, int* shown = nullptr);
// The same for an opened animation (nullptr: false), which it closes.
bool play_opened_animation(Animation* animation, bool repeat, long time_limit, int* shown = nullptr);
// Plays once, then keeps the work buffer and the DAC palette in the slot;
// false (slot untouched) when it could not be played.
bool load_animation(const char* name, PictureSlot& slot, int* shown = nullptr);
// The colours a frame set, into the DAC at once (as the player does after
// every frame).
void put_frame_colours(const FrameColours& colours);
