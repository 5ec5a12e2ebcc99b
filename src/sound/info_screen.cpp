// INFOS: sound up, the first title picture, the credits page in text mode,
// the second title picture, a fade to black, sound down.  The pictures go
// only into the work buffer, so no slot changes.
#include "sound/info_screen.h"
#include "files/picture/picture.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "sound/music.h"
#include "state/workspace.h"
#include "video/display.h"

const char* const SOUND_ERROR_TEXT = "Sound-Initialization: ERROR!";

const char* const CREDITS_PAGE =
    "\n"
    "  PIXORRA - a 256-colour paint program, written by the Pixorra project.\n"
    "\n"
    "  Pixorra is free software: you may share and change it under the GNU\n"
    "  General Public License, version 3 or later (the file LICENSE).\n"
    "\n"
    "  Remarks:\n"
    "  - Five pictures of up to 640 x 480 at once; + and - step through them.\n"
    "  - Every command is one key or one click on the icon panel.\n"
    "  - The right mouse button ends every tool.\n"
    "  - Pictures, fonts and music are also found inside the .ONE archives.\n"
    "  - The music on this screen is TEST.MOD, played through MikMod.\n"
    "\n"
    "  Contact:\n"
    "  Bug reports, ideas and pictures are welcome through the project's\n"
    "  issue tracker; the README that came with the program says where.\n"
    "\n";

namespace {
constexpr int FADE_STEPS = 63;

void show_title(char* name, int wait_ms) {
  const OwnPictures own;  // the missing archive has been told about already
  load_picture(name, screen.work_buffer, workspace.scratch_palette);
  set_palette(workspace.scratch_palette);
  present();
  wait_for_input(wait_ms);
}

void show_credits() {
  int mode = screen.display_mode;
  set_display_mode(MODE_TEXT);
  reset_mouse();
  hide_text_cursor();
  dos_console_write(CREDITS_PAGE);
  wait_for_input(15000);
  set_display_mode(mode);
  reset_mouse();
}

// Every component above 0 drops by one a step; set_palette waits for a retrace.
void fade_to_black() {
  for (int step = 0; step < FADE_STEPS; ++step) {
    for (uint8_t& c : workspace.scratch_palette.rgb) {
      if (c != 0) --c;
    }
    set_palette(workspace.scratch_palette);
  }
}
}  // namespace

bool show_info() {
  if (!sound_open("TEST.MOD", 0, 4, 44100)) {
    dos_console_write(SOUND_ERROR_TEXT);
    dos_console_write("\n");
    return false;
  }
  music_start(true, 100);
  char first[] = "PXR.PIX";
  char second[] = "ORBIT.PIX";
  show_title(first, 5000);
  clear_work(0);
  show_credits();
  show_title(second, 10000);
  fade_to_black();
  clear_work(0);
  present();
  music_stop();
  sound_close();
  return true;
}
