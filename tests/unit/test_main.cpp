// The unit tests' entry: every test starts from power-on state, whatever the
// one before it changed: the machine (its current directory, its exit
// hooks), the screen, the slots and editing state, the undo history, the
// panel, the fonts, the block, the lens, the selector, the palette editor
// and the music layer.  The program's data directory is the build's, so
// that no start-up falls back to searching the disk for DATA.ONE.
#include <gtest/gtest.h>
#include <cstdlib>
#include "app/program.h"
#include "files/bmp.h"
#include "files/cycle_chunks.h"
#include "files/lookup.h"
#include "history/history.h"
#include "files/picture.h"
#include "files/true_colour.h"
#include "input/input.h"
#include "machine/exit_hook.h"
#include "machine/frontend.h"
#include "paint/block_commands.h"
#include "paint/cycle_show.h"
#include "paint/lens.h"
#include "paint/tools.h"
#include "palette/palette_editor.h"
#include "sound/music.h"
#include "state/cycling.h"
#include "state/view.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/font.h"
#include "ui/panel.h"

namespace {
void reset_input() {
  input.pointer_x = input.pointer_y = 0;
  input.pointer_buttons = 0;
  input.mouse_present = false;
  input.tick_count = 0;
  input.start_time = {};
  input.saved_timer_handler = nullptr;
  input.saved_key_handler = nullptr;
  input.key_handler_installed = false;
  for (auto& held : input.held_keys) held = false;
  input.key_prefix = 0;
  input.music_tick = nullptr;
}

void reset_records() {
  sound_close();
  machine_set_exit_hook(nullptr);
  machine_set_periodic_hook(nullptr, 0);
  machine_start_null();
  screen = Screen{};
  workspace = Workspace{};
  edit = EditState{};
  history = History{};
  reset_input();
  panel = Panel{};
  ui_font = Font{};
  text_font = Font{};
  text_font_file[0] = '\0';
  text_font_directory[0] = '\0';
  reset_block_state();
  reset_lens_state();
  selector = FileSelector{};
  palette_editor = PaletteEditor{};
  last_command = 255;
  tree_search_found = false;
  view = ViewState{};
  cycling = Cycling{};
  file_ranges = FileRanges{};
  reset_cycle_show();
  tool_frame_state = ToolFrameState{};
  bmp_hint_writer = nullptr;
  tree_misses = TreeMisses{};
  picture_messages = PictureMessages{};
  picture_messages.quiet = true;  // a test that wants the lines on standard error asks for them
  quantizer_settings = QuantizerSettings{};
}

class FreshState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset_records(); }
};
}  // namespace

int main(int argc, char** argv) {
  setenv("PIXORRA_DATA", PIXORRA_DATA_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return RUN_ALL_TESTS();
}
