// Starting the machine with one of its two front ends (host entry only).
#pragma once

struct WindowOptions {
  int scale = 0;          // whole scaling factor; 0 picks one that fits the desktop
  bool fullscreen = false;
  bool aspect = false;    // 200- and 400-line screens 1.2 times taller (4:3)
};

// The window (the SDL2 module, loaded now).  false, with one line on
// standard error, when there is no display or the window cannot open.
bool machine_start_window(const WindowOptions& options);

// The script front end: reads and checks the whole script first.  On a bad
// line prints "script line N: ..." on standard error and returns false.
bool machine_load_script(const char* path);
// The same from text (tests); `name` is used in messages.
bool machine_load_script_text(const char* text);
void machine_start_script();
// How many queries a pending mouse line or key waits for the program to take
// it before the script goes on anyway (100 000 unless set).
void machine_script_patience(int queries);
// Aborts the run, naming the script line, when the program makes no input
// query for that many seconds of real time (a hang).
void machine_script_watchdog(int seconds);

// Back to power-on state with no front end (tests).
void machine_start_null();

// Closes the front end.
void machine_stop();
