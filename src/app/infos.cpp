// INFOS from the main loop: the info screen, and where the music could not
// start, the console's message also on the panel, since the console may not
// be in sight.
#include "app/commands.h"
#include "sound/info_screen.h"
#include "ui/panel.h"

void infos() {
  if (!show_info()) panel.notice = SOUND_ERROR_TEXT;
}
