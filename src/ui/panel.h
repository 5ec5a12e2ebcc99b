// The icon panel over the picture: its artwork, the tooltip line, clicks on
// icons and dragging by the frame, the mouse cursor and numeric prompts.
#pragma once
#include <cstdint>
#include "gfx/block.h"
#include "state/view.h"
#include "ui/font.h"

struct Panel {
  int panel_x, panel_y;  // top-left corner in work-buffer pixels
  Block panel_block;     // 220 x 92, the panel artwork
  Block marker_block;    // 16 x 16, laid over an icon that is on or pressed
  Block cursor_block;    // 9 x 9, the mouse cursor
  int cursor_hot_x, cursor_hot_y;
  // A message shown in the name line instead of the slot's name, or none;
  // the main loop drops it at the next command.
  const char* notice;
};

extern Panel panel;

// Width and height of the part of the panel the pointer can reach.
constexpr int PANEL_REACH_WIDTH = 220;
constexpr int PANEL_REACH_HEIGHT = 90;

// The command character of each icon, 4 rows of 12 (255: empty cell).
constexpr int ICON_COLUMNS = 12;
constexpr int ICON_ROWS = 4;
extern const uint8_t icon_keys[ICON_COLUMNS * ICON_ROWS];

// Where the name line and the tooltip line start on the panel.
constexpr int NAME_X = 10, NAME_Y = 3;
constexpr int TOOLTIP_X = 10, TOOLTIP_Y = 79;

// The colours the panel, its text and the cursor are drawn in: nullptr (the
// artwork's own) in the menu colours, the view's table in the picture's.
const uint8_t* panel_colours();
const TextColours* panel_text_colours();
// What each artwork index is for in the view's table: the ground of the
// panel's text lines and the dark pixels of ui_font's glyphs are dark, the
// bright glyph pixels light, every other index its nearest colour.
void panel_artwork_roles(ArtworkRole roles[256]);
// The colour of the tooltip line in the artwork (0 when there is none).
uint8_t tooltip_ground();
// The width in pixels from the tooltip line's start to the panel's frame,
// which is as wide on the right as the line's margin on the left: tooltips
// and prompts stay inside it (25 cells of 8 pixels).
constexpr int tooltip_room() { return PANEL_REACH_WIDTH - 2 * TOOLTIP_X; }

// Cuts the panel, marker and cursor out of the icon artwork in the work buffer.
void cut_panel_artwork();
// Puts the panel in the middle of the screen.
void centre_panel();
// Shows the current picture with the panel, the toggle marks and the slot
// name (or the notice, on black cells) over it.
void draw_panel();
// The icon under the pointer's offsets from the panel corner: true and its
// grid cell when the offsets are on the icon grid.
bool icon_at(int dx, int dy, int& column, int& row);
// A left press at offsets (dx, dy): the icon's character (flashing the icon),
// or 255 after dragging the panel by its frame until the button is let go.
uint8_t click_panel(int dx, int dy);
// Draws the cursor with its hotspot on the pointer; `colours` as for draw_block
// (the main screen passes panel_colours()).
void draw_cursor(const uint8_t* colours = nullptr);
// Asks for a number in the tooltip line; buffer_size bounds the typed text,
// and so does the line's room.  false, number untouched, when the user
// cancels with Esc or answers nothing.
bool prompt_number(const char* prompt, int& number, int buffer_size = 80);
// The answer to a prompt the caller has drawn on a screen of its own: typed
// at (at, y) in `colours`, ending no further right than `right`.
bool prompt_answer(int at, int y, int right, int& number, int buffer_size, const TextColours* colours);
// The value of typed text: leading blanks, an optional sign, digits; 0 without digits.
int parse_number(const char* text);
