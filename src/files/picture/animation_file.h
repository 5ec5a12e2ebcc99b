// Animations by file name: reading every frame of an FLI, FLC or animated
// GIF, and saving a slot's frames under a name ending in .FLC or .GIF (any
// other name saves a single picture through save_picture).
#pragma once
#include "files/animations/animation_frames.h"

// Whether a name (upper case) saves all frames: it ends in .FLC or .GIF.
bool animation_save_name(const char* name);
// name upper-cased in place; written as save_picture writes (a new file
// beside the old one, in its place once complete).  none when written, else
// why not (said on standard error).
SaveError save_animation(char* name, const AnimationImage& image, const Palette& palette);

// Every frame of the FLI/FLC or GIF of that name (an upper-case name); a
// refusal when it is not found, is none of these or, for a GIF, holds a
// single image.  Anything but a clean read is told on standard error, as a
// load is.
ReadResult load_frames(const char* name, const FrameGeometry& geometry, ReadFrames& frames);
