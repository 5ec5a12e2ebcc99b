// Onion skin: while it is on, the frame before the current one shows
// faintly on the screens that show the current picture.  It shows where the
// current frame shows its background (its most common colour, counted on
// every sixteenth row) and the frame
// before has something else: there the pixel takes the colour halfway
// between the background and that frame's colour, as the nearest entry of
// the palette shown (through the view's table of nearest colours), never
// the background itself.  Only the work buffer changes; no frame does.
#pragma once
#include <cstdint>
#include "video/screen.h"

// Over the current frame loaded into the work buffer (with whatever was
// drawn over it since: a pixel that no longer shows the frame is left).
void draw_onion_skin(const Palette& shown);

// The colour of each index of the frame before over the background, in
// `shown` (a table kept while the palette and the background stay).
const uint8_t* onion_colours(const Palette& shown, uint8_t background);
// The background of a picture: the most common index of every sixteenth
// row, the lowest among equals.
uint8_t frame_background(const uint8_t* pixels, int width, int height);
