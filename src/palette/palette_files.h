// The palette editor's L and S: a palette file loaded into the current
// slot's palette or the slot's palette saved to one, through the file
// selector; what came of it shows in the editor until the next key.
#pragma once

struct PaletteFiles {
  char directory[1024];  // where the last palette file was; "": the picture's directory
  char name[256];        // its name, proposed the next time; "": none yet
  char message[2][96];   // the lines shown in the editor; "": none
};

extern PaletteFiles palette_files;

// L: a palette file's colours into entries 0 .. n - 1, one history step.
void load_palette_command();
// S: the 256 entries to a file; a name without an extension gets ".GPL".
void save_palette_command();
// The message lines over the bottom of the grid, when there are any.
void draw_palette_file_message();
void clear_palette_file_message();
