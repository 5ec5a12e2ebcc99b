// The command table: one row per command character, with the name the
// panel's tooltip shows and the operation (none while it is not built).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "machine/dos/dos_files.h"
#include "video/screen.h"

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

// The tooltip text of a command character: its name, "/KEY: " and the key,
// by name for the keys that print nothing (ENTER, ESC, TAB, BKSP, CTRL+BKSP,
// F12, SPACE).
void tooltip_text(uint8_t character, char* text, int size);
// The tooltip in at most n characters: as it is when it fits, else its
// name and key without "KEY: " (ZOOM/SIZE-ALT- BLOCK/Z), else with the name
// cut at a blank and ".." for the rest.
std::string fitted_tooltip(uint8_t character, size_t n);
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
// The same while every slot still holds the zeros it was allocated with (the
// start's switches): zeros stay zeros in any layout, so none is read.
void switch_display_mode_of_blank_slots();
// INFOS; when the music cannot start, its console line also shows in the
// panel's name line until the next command.
void infos();
// VIEW ("V"): the main screen in the menu colours or the picture's own; kept in the settings.
void toggle_view();
// The view the settings ask for (the menu colours without settings).
void load_view_setting();
// The hardware palette of the main screen: the menu palette, or in the
// picture-colour view the current picture's, with the panel's table built for it.
void show_main_palette();
// The same for another palette shown in the picture's place, such as one
// whose range is cycling: the table is built for `shown`, never using the
// entries marked in `avoid` (256, or nullptr), so the panel keeps still.
void show_view_palette(const Palette& shown, const bool* avoid);
// CYCLE ("C"): colour cycling on and off.
void toggle_cycle();
// The main screen's palette while cycling is on: the menu palette or, in
// the picture-colour view, the picture's, turned to the present moment; one
// upload a step.
void show_cycling_main_palette();
// A slot that loaded a picture takes the file's cycling ranges, or the
// default range when the file has none.
void take_loaded_ranges(int slot);
// save_picture of a slot, its cycling ranges going into a PNG.
SaveError save_with_ranges(char* name, int slot);
