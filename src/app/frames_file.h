// LOAD and SAVE of a slot's frames.  An FLI or FLC plays as it always did,
// into the work buffer, and then the slot keeps every frame of it, the one
// the playback ended on current (the last, unless a stop key came first),
// so that the screen shows what it showed before frames were kept.  An
// animated GIF loads every frame, the last one current.  Frames in another
// palette than the current one's take its nearest colours.  Past MAX_FRAMES
// frames only the first are kept, and the name line says so.
#pragma once
#include <vector>
#include "machine/dos/dos_files.h"
#include "state/frames.h"

// The strip of the slot becomes `frames` (at least one), frame `keep`
// current: the old frames but the current one go first, the new ones go in
// after it, and the old current one goes last, each a frame operation of
// the caller's history group (history_begin_frames).
void replace_frames(int slot, std::vector<FrameBuffer>& frames, int keep);

// Plays the FLI/FLC of that name and keeps its frames in the slot; false
// (the slot as it was) when it could not be played.
bool load_animation_frames(const char* name, int slot);
// The frames of an animated GIF into the slot; false (the slot as it was)
// when the file is no GIF of two or more images.
bool load_gif_frames(const char* name, int slot);
// Saves the slot under name (upper-cased in place): every frame for a name
// ending in .FLC or .GIF (that no other writer's text is in), otherwise the
// current frame through save_picture.  none when written, else why not.
SaveError save_slot(char* name, int slot);
