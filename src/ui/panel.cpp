// The icon panel: its artwork cut at start-up, drawing it over the current
// picture with the toggle marks and the slot name, the grid of icons and the
// cursor.
#include "ui/panel.h"
#include <string>
#include "gfx/onion.h"
#include "input/input.h"
#include "machine/pc/records.h"
#include "state/cycling.h"
#include "state/frames.h"
#include "state/workspace.h"
#include "ui/font.h"

PIXORRA_RECORD(program, Panel, panel);

// clang-format off
const uint8_t icon_keys[ICON_COLUMNS * ICON_ROWS] = {
    '0', '1', '2', '3', '4', '5', 13,  'T', 'A', 'C', ',', '.',
    27,  9,   'Z', 'D', '<', '>', '#', '[', ']', 'N', 'X', 'U',
    'L', 'S', 'F', 'G', 'P', 255, 255, 255, 255, '\\', 'W', 180,
    127, 8,   '+', '-', '*', '/', ' ', 'M', 'R', 'V', 'I', 'E',
};
// clang-format on

namespace {
constexpr int GRID_X = 13, GRID_Y = 12, CELL = 16;
constexpr int CYCLE_MARK_X = 157, FILLED_MARK_X = 173, RAINBOW_MARK_X = 189;
constexpr int ONION_MARK_X = 189, ONION_MARK_Y = GRID_Y + CELL;  // the ONION SKIN icon
constexpr int NOTICE_MARGIN = 2;  // the frame's width kept free beside a long notice

uint8_t panel_pixel(int x, int y) {
  const Block& b = panel.panel_block;
  if (b.pixels == nullptr || x >= b.width || y >= b.height) return 0;
  return b.pixels[static_cast<size_t>(y) * b.width + x];
}
}  // namespace

const uint8_t* panel_colours() { return view.mapped ? view.map.index : nullptr; }

const TextColours* panel_text_colours() {
  static TextColours colours;
  if (!view.mapped) return nullptr;
  colours = TextColours{view.map.index, view.map.darkest};
  return &colours;
}

uint8_t tooltip_ground() { return panel_pixel(TOOLTIP_X, TOOLTIP_Y); }

void panel_artwork_roles(ArtworkRole roles[256]) {
  for (int i = 0; i < 256; ++i) roles[i] = ArtworkRole::colour;
  const uint8_t name_ground = panel_pixel(NAME_X, NAME_Y);
  const Palette& artwork = workspace.menu_palette;
  for (const Block& glyph : ui_font.glyphs) {
    if (glyph.pixels == nullptr) continue;
    for (int32_t i = 0; i < glyph.width * glyph.height; ++i) {
      const uint8_t p = glyph.pixels[i];
      if (p == 0) continue;
      roles[p] = brightness(artwork, p) > brightness(artwork, name_ground) ? ArtworkRole::light : ArtworkRole::dark;
    }
  }
  if (name_ground != 0) roles[name_ground] = ArtworkRole::dark;
  if (tooltip_ground() != 0) roles[tooltip_ground()] = ArtworkRole::dark;
}

void cut_panel_artwork() {
  get_block(0, 0, 219, 91, panel.panel_block);
  get_block(220, 0, 235, 15, panel.marker_block);
  get_block(252, 0, 260, 8, panel.cursor_block);
  panel.cursor_hot_x = 4;
  panel.cursor_hot_y = 4;
}

void centre_panel() {
  panel.panel_x = screen.work_width / 2 - 110;
  panel.panel_y = screen.work_height / 2 - 46;
}

namespace {
// A notice in the name line on black cells, moved left as far as the panel's
// edge when it is too long to start where the name does, and cut at the
// panel's right edge.
void draw_notice(const char* notice) {
  const int cell = ui_font.cell_width;
  if (cell == 0) return;
  const int fit = (PANEL_REACH_WIDTH - NOTICE_MARGIN) / cell;
  const std::string text = std::string(notice).substr(0, static_cast<size_t>(fit));
  const int width = static_cast<int>(text.size()) * cell;
  const int x = width <= PANEL_REACH_WIDTH - NAME_X ? NAME_X : PANEL_REACH_WIDTH - NOTICE_MARGIN - width;
  draw_text_boxed(ui_font, panel.panel_x + x, panel.panel_y + NAME_Y, text.c_str(), panel_text_colours());
}
}  // namespace

void draw_panel() {
  load_work(current_picture().pixels);
  draw_onion_skin(view.mapped ? current_picture().palette : workspace.menu_palette);
  const uint8_t* colours = panel_colours();
  draw_block(panel.panel_x, panel.panel_y, panel.panel_block, colours);
  if (cycling.on) {
    draw_block(panel.panel_x + CYCLE_MARK_X, panel.panel_y + GRID_Y, panel.marker_block, colours);
  }
  if (edit.draw_filled) {
    draw_block(panel.panel_x + FILLED_MARK_X, panel.panel_y + GRID_Y, panel.marker_block, colours);
  }
  if (edit.draw_rainbow) {
    draw_block(panel.panel_x + RAINBOW_MARK_X, panel.panel_y + GRID_Y, panel.marker_block, colours);
  }
  if (frame_state.onion_skin) {
    draw_block(panel.panel_x + ONION_MARK_X, panel.panel_y + ONION_MARK_Y, panel.marker_block, colours);
  }
  if (panel.notice != nullptr) {
    draw_notice(panel.notice);
  } else {
    char name[32];
    frame_name_line(workspace.current_slot, name, sizeof name);
    draw_text(ui_font, panel.panel_x + NAME_X, panel.panel_y + NAME_Y, name, panel_text_colours());
  }
}

bool icon_at(int dx, int dy, int& column, int& row) {
  // Strict bounds: the grid's first pixel column and row, and its last
  // column, belong to the frame.
  if (!(dx > 13 && dx < 204 && dy > 12 && dy < 76)) return false;
  column = (dx - GRID_X) / CELL;
  row = (dy - GRID_Y) / CELL;
  return true;
}

void draw_cursor(const uint8_t* colours) {
  draw_block(input.pointer_x - panel.cursor_hot_x, input.pointer_y - panel.cursor_hot_y,
             panel.cursor_block, colours);
}
