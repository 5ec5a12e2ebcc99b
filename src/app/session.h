// The pictures kept between runs: the five slots (pixels, palette, name and
// directory) and the current slot, written into the kept session
// (machine/host/keep.h) as slot1.pix ... slot5.pix, PIX files that LOAD also
// reads, and session.txt.  They are written on QUIT, on the window's close
// button, on SIGTERM, SIGHUP and SIGINT, at the end of a script, and every
// 60 s of machine time while a picture changed; --restore starts with them.
#pragma once
#include <cstdint>

constexpr int64_t KEEP_INTERVAL_US = 60 * 1000 * 1000;

// Writes the session if the workspace differs from what was kept last (or,
// before that, from what the program started with); a start followed by
// QUIT therefore leaves an earlier session as it was.
void keep_session();
// From now on the session is kept at every exit and every interval; the
// workspace as it stands counts as kept.
void start_keeping();
void stop_keeping();
// The kept session into the slots (each slot whose file is there); false
// when nothing is kept.
bool restore_session();
// One line on standard error when a kept session differs from the slots.
void mention_kept_session();
