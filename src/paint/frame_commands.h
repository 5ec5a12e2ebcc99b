// The commands on a slot's frames, from the main loop and (stepping, a new
// frame and the onion skin) from inside every tool: ']' the next frame, '['
// the one before (both round the strip), 'N' a new frame after the current
// one, a copy of it, 'X' the current frame deleted (never the last one),
// 'U' the onion skin on and off, '\' the frames played in a loop and 'W'
// the delay between two frames asked for.  Frames going in or out are
// history steps (Ctrl+Z, Ctrl+Y).
#pragma once

constexpr char KEY_NEXT_FRAME = ']';
constexpr char KEY_PREVIOUS_FRAME = '[';
constexpr char KEY_NEW_FRAME = 'N';
constexpr char KEY_DELETE_FRAME = 'X';
constexpr char KEY_ONION_SKIN = 'U';
constexpr char KEY_PLAY_FRAMES = '\\';
constexpr char KEY_FRAME_DELAY = 'W';

void next_frame();
void previous_frame();
void new_frame();
void delete_frame();
void toggle_onion_skin();
void play_frames_command();
void frame_delay();

// The frame keys a tool takes (upper case); false for every other key.
bool tool_frame_key(int key);
