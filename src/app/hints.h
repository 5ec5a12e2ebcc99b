// The main screen's hint lines, at its top left over the picture: the first
// keys a newcomer needs on the very first start, that Ctrl+R brings back the
// kept pictures, and once for each picture with colours of its own, that V
// shows them.  A hint goes at the next command.
#pragma once

// Before the main loop: the first keys when this is a person's first start
// (no settings file yet; the file is made then).
void start_hints();
// A picture came into the slot: the next time the main screen shows it in
// the menu colours while its own differ, the hint says that V shows them,
// unless V has been used (this run, or ever, as the settings remember).
// Without settings (a script) there are no hints.
void picture_came_in(int slot);
// V was used: no more hints for it.
void view_used();
// A kept session holds other pictures than a plain start: its hint stands
// until the first command (app/session.h, KEPT_HINT).
void kept_session_hint();
// Draws the hints that stand over the main screen as drawn so far.
void draw_hints();
// A command was given: the hints on the screen go.
void hints_seen();

// The texts, for the tests.
constexpr char WELCOME_HINT[] = "NEW HERE? L: LOAD  S: SAVE  SPACE: PALETTE  I: INFO  E: QUIT";
constexpr char GUIDE_HINT[] = "THE GUIDE: ";
constexpr char VIEW_HINT[] = "V SHOWS THIS PICTURE IN ITS OWN COLOURS";
