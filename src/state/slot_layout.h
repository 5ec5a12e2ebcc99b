// The two row layouts of a slot's pixels: 640-wide rows, and the layout of
// 320 x 200, in which the top 200 rows of a 640-wide picture are folded: the
// left half of each row in view (bytes 0-63 999), the right halves behind
// it (64 000-127 999).  Every byte from 128 000 on keeps its place.
#pragma once
#include <cstddef>
#include <cstdint>

// The bytes the fold moves.
constexpr size_t FOLDED_BYTES = 128000;

// Moves the first FOLDED_BYTES of pixels into the layout of a
// display_width-wide display (640: unfolds, 320: folds) through a caller's
// area of FOLDED_BYTES; the other bytes are left as they are.  The two
// directions undo each other.
void fold_rows(uint8_t* pixels, uint8_t* area, int display_width);
