// The picture viewer: the step a load takes after reading a BMP (the row
// the dispatch marks as viewed) or a picture of any other format that is
// larger than the display (kept whole by its reader).  A BMP's palette is
// shown at once; a picture larger than the screen can be scrolled over
// until Enter or Esc takes the part in view.
#pragma once
#include "files/picture/picture.h"

// The scrolling view's keys, as its hint line names them.
constexpr char PICTURE_VIEW_HINT[] = "ARROWS/PGUP/PGDN/HOME/END, ENTER: DONE";

// Makes every load go through the viewer (start-up; without it a load only
// reads).
void install_picture_viewer();
