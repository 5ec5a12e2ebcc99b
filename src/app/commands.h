// The command table: one row per command character, with the name the
// panel's tooltip shows and the operation (none while it is not built).
#pragma once
#include <cstdint>

struct Command {
  uint8_t key;
  const char* name;
  void (*run)();
};

constexpr uint8_t NO_COMMAND = 255;
constexpr uint8_t QUIT_KEY = 'E';

// The row of a command character, or nullptr.
const Command* find_command(uint8_t key);

// The command that an extended key's second byte (upper case) runs, or NO_COMMAND.
uint8_t extended_command(uint8_t second);

// The tooltip text of a command character (name, "/KEY: ", the character).
void tooltip_text(uint8_t character, char* text, int size);
// Names the icon under the pointer in the panel's tooltip line.
void draw_tooltip();

// Commands of the shell.
void next_pic();
void previous_pic();
void toggle_draw_filled();
void toggle_draw_rainbow();
void clear_picture();
// UNDO (Backspace): the undo snapshot back, which is a history step too.
void undo_command();
// Ctrl+Z and Ctrl+Y: the current slot one history step back / forward.
void step_back();
void step_forward();
void switch_display_mode();
