// The pictures kept between runs.  A run that changed something keeps its
// own session (machine/host/keep.h): the five slots (pixels, palette, name
// and directory) as slot1.pix ... slot5.pix, PIX files that LOAD also reads,
// the current slot and the facts of the session in session.txt, the cycling
// ranges in cycles.txt, the frames of a slot of more than one in frames.txt
// and slotN.flc, and the undo history in history.bin.  It is written
// on QUIT, on the window's close button, on SIGTERM, SIGHUP and SIGINT, at
// the end of a script, and every 60 s of machine time while a picture
// changed.  The last KEPT_SESSIONS distinct sessions are kept: a session
// that ends with the same pictures, names, current slot and ranges as an
// older one takes its place, and past that number the oldest goes.  A run
// that changed nothing keeps nothing and replaces nothing.
#pragma once
#include <cstdint>

constexpr int64_t KEEP_INTERVAL_US = 60 * 1000 * 1000;
constexpr int KEPT_SESSIONS = 10;

// The hint on the main screen while a kept session differs from the
// pictures of a plain start, until the first command.
constexpr const char* KEPT_HINT = "LAST PICTURES KEPT: CTRL+R BRINGS THEM BACK";
// The name line when Ctrl+R finds no session to bring back.
constexpr const char* NOTHING_KEPT_NOTICE = "NO PICTURES KEPT";
// Ctrl+R.
constexpr int KEY_RESTORE_SESSION = 18;

// Writes this run's session if the workspace differs from what it kept last
// (or, before that, from what it started with).
void keep_session();
// From now on the session is kept at every exit and every interval; the
// workspace as it stands counts as kept.
void start_keeping();
void stop_keeping();
// At start-up: session n of the list (1, the newest; 0, the newest that is
// sound) into the slots, saying on standard error why not when it cannot;
// false when nothing was restored.  Its history waits for
// adopt_restored_history.
bool restore_session(int n);
// After history_start: the history of the restored session into the slots
// whose pictures it leads to.
void adopt_restored_history();
// At a plain start: when the newest sound session differs from the slots,
// one line on standard error and the hint on the main screen.
void mention_kept_session();
// Ctrl+R: the newest sound session of another run into the running
// program, each slot's restore (its frames, palette and name) one step of
// its history, so that Ctrl+Z takes it back.  The kept steps come back with
// --restore only: a slot's one line of steps cannot lead both to the
// pictures from before Ctrl+R and through the kept ones.
void restore_session_command();
// --sessions: one line per kept session on standard output, newest first:
// its number, date and time, and the five slots' names (or what is damaged).
void print_kept_sessions();
