// The program's entry, start-up and main loop.
#pragma once
#include <cstdint>

// What the host's command line asks of the program beyond its argument.
struct ProgramOptions {
  bool keep = false;                    // the kept sessions are read and written (a window, or --keep-session)
  bool restore = false;                 // start with a kept session
  int restore_number = 0;               // which (1 the newest), 0: the newest that is sound
  const char* typed_picture = nullptr;  // the picture's host path as the user typed it, for messages
};
extern ProgramOptions program_options;

// Runs the whole program; returns the exit status (0 after QUIT, 255 when
// start-up fails).  The argument is in DOS form.
int program_main(int argc, char** argv);
bool startup();
void main_loop();
// The display back in text mode, the timer and the keyboard as they were.
void shut_down();

// Fills slot name and directory from a command-line argument.
void name_slot_from_argument(const char* argument);

// The command dispatched most recently (NO_COMMAND at first).
extern uint8_t last_command;

// Runs one command character; false for QUIT.
bool dispatch_command(uint8_t character);
