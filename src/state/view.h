// How the main screen shows the current picture.  In the menu colours (the
// default) the hardware palette is the menu palette, whatever palette the
// picture has.  In the picture's own colours (VIEW) the hardware palette is
// the picture's, the picture's pixels stay as they are, and the panel, its
// text and the cursor, drawn in the artwork's indices, go through a table to
// the nearest colours of that palette.
#pragma once
#include <cstdint>
#include "video/screen.h"

// What an artwork index is for when the table is built: most take their
// nearest colour; the glyphs' ink takes the lightest entry, and their shadow
// and the lines text stands on the darkest, so text always reads.
enum class ArtworkRole : uint8_t { colour, light, dark };

// The table from artwork indices to entries of the palette shown.
struct ViewMap {
  uint8_t index[256];
  uint8_t darkest, lightest;  // of the usable entries of the palette shown
};

struct ViewState {
  bool picture_colours = false;  // VIEW: the main screen in the picture's palette
  bool mapped = false;           // the panel goes through `map` (picture colours are shown)
  ViewMap map = {};
};

extern ViewState view;

// Brightness of an entry, 0-63 (weights 30, 59, 11 per cent).
int brightness(const Palette& palette, int index);
// The darkest / the lightest entry by brightness, the lowest index among equals.
uint8_t darkest_entry(const Palette& palette);
uint8_t lightest_entry(const Palette& palette);

// The least difference in brightness between text and its ground for which
// the picture's colours are used; below it the menu colours stay.
constexpr int MIN_TEXT_CONTRAST = 16;

// Builds the table for artwork in `artwork` colours shown through `shown`.
// `roles` (256) says what each artwork index is for.  Entries marked in
// `avoid` (256, or nullptr) are never chosen: a range whose colours cycle
// can be kept out, so the panel stays still while it turns; the table is
// cheap enough (about 0.13 ms) to be built again for every new palette.
// Returns the brightness difference between the lightest and the darkest
// entry chosen.
int build_view_map(const Palette& artwork, const Palette& shown, const ArtworkRole* roles,
                   const bool* avoid, ViewMap& map);
