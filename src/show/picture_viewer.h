// The picture viewer: the step a load takes after reading a picture the
// dispatch marks as viewed (BMP).  It shows the picture's palette at once
// and lets the user scroll over a picture larger than the screen until
// Enter or Esc takes the part in view.
#pragma once
#include "files/picture/picture.h"

// The scrolling view's keys, as its hint line names them.
constexpr char PICTURE_VIEW_HINT[] = "ARROWS/PGUP/PGDN/HOME/END, ENTER: DONE";

// Makes every load go through the viewer (start-up; without it a load only
// reads).
void install_picture_viewer();
