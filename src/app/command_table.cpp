// Which character runs what.  Rows without an operation are commands that
// are not there yet: their characters are ignored.
#include <cstddef>
#include "app/commands.h"
#include "app/session/session.h"
#include "export/asm_sprites.h"
#include "export/block_list.h"
#include "export/load_font.h"
#include "history/history.h"
#include "paint/block_commands.h"
#include "paint/frame_commands.h"
#include "paint/lens.h"
#include "paint/text_tool.h"
#include "paint/tools.h"
#include "palette/palette_commands.h"
#include "palette/palette_editor.h"
#include "ui/file_selector.h"

namespace {
// Binds each command character to its tooltip name and the function that runs it, and turns arrow
// keys into such characters. A plain key goes straight to find_command; the second byte of an
// extended key goes through extended_command first, and the character it returns can then be
// looked up the same way. The rows are constant and the functions keep no state, so calls may come
// in any order.
const Command COMMANDS[] = {
    {'0', "FREEHAND", freehand},
    {'1', "LINE", line_tool},
    {'2', "BOX", box_tool},
    {'3', "ELLIPSE/CIRCLE-ALT-", ellipse_tool},
    {'4', "FILL", fill_tool},
    {'5', "SPRAY", spray},
    {13, "LENS", lens_command},
    {'A', "ANTIALIASING", antialias},
    {'T', "TEXT/ZOOM-ALT-", text_tool},
    {',', "DRAW FILLED", toggle_draw_filled},
    {'.', "DRAW RAINBOW", toggle_draw_rainbow},
    {27, "GET/CUT-ALT- OBJECT", get_cut_object},
    {9, "GET/CUT-ALT- BLOCK", get_cut_block},
    {'Z', "ZOOM/SIZE-ALT- BLOCK", zoom_block},
    {'D', "ROTATE BLOCK", rotate_block},
    {'<', "MIRROR BLOCK", mirror_block_left_right},
    {'>', "MIRROR BLOCK", mirror_block_top_bottom},
    {'#', "BLOCK TO PAL", block_to_palette},
    {KEY_PREVIOUS_FRAME, "PREVIOUS FRAME", previous_frame},
    {KEY_NEXT_FRAME, "NEXT FRAME", next_frame},
    {KEY_NEW_FRAME, "NEW FRAME (COPY)", new_frame},
    {KEY_DELETE_FRAME, "DELETE FRAME", delete_frame},
    {KEY_ONION_SKIN, "ONION SKIN", toggle_onion_skin},
    {KEY_PLAY_FRAMES, "PLAY FRAMES", play_frames_command},
    {KEY_FRAME_DELAY, "FRAME DELAY", frame_delay},
    {'L', "LOAD PIX PCX BMP TGA PI1 FLI LBM PNG GIF", load_picture_command},
    {'S', "SAVE PIX PCX BMP PNG GIF FLC", save_picture_command},
    {'F', "LOAD FONT", load_font},
    {'G', "SAVE ASMSPRITES", save_asm_sprites},
    {'P', "SAVE GETBLOCKS", save_block_list},
    {180, "SWITCH GFXMODE", switch_display_mode},
    {127, "CLEAR PIC", clear_picture},
    {8, "UNDO", undo_command},
    {KEY_STEP_BACK, "STEP BACK", step_back},
    {KEY_STEP_FORWARD, "STEP FORWARD", step_forward},
    {KEY_RESTORE_SESSION, "RESTORE KEPT SESSION", restore_session_command},
    {'+', "NEXT PIC", next_pic},
    {'-', "PREVIOUS PIC", previous_pic},
    {'*', "COPY PIC TO PIC", copy_picture},
    {'/', "COPY PAL TO PIC", copy_palette},
    {32, "PALETTE MENU", palette_menu},
    {'M', "MERGE PAL WITH PIC", merge_palette},
    {'R', "REDUCE PAL", reduce_palette},
    {'V', "VIEW PIC/MENU PAL", toggle_view},
    {'C', "COLOUR CYCLING", toggle_cycle},
    {'I', "INFOS", infos},
    {'E', "QUIT", nullptr},
};
}  // namespace

// The match is exact, with letters stored in upper case, so 'l' does not find the 'L' row. A row
// that is found can still have a null run, as 'E' does, so test both pointers before calling. The
// result points into the static table and must not be freed.
const Command* find_command(uint8_t key) {
  // The first match wins, so a second row with the same key would never be reached.
  for (const Command& c : COMMANDS) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

// These bytes are scan codes that overlap command characters: Down arrives as 0x50, which is 'P',
// the key of SAVE GETBLOCKS. Passing one to find_command untranslated would run the wrong command.
uint8_t extended_command(uint8_t second) {
  switch (second) {
    case 'H':  // Up
    case 'P':  // Down
      // Mirroring has no direction, so both vertical arrows share the top-bottom flip.
      return '>';
    case 'K':  // Left
    case 'M':  // Right
      // Left, for example, is 0x4B or 'K', gives '<', and so reaches mirror_block_left_right.
      return '<';
    default:
      return NO_COMMAND;
  }
}
