// Program entry: start-up, the command-line picture, the main loop and shutdown.
#include "app/program.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include "app/commands.h"
#include "app/frames_file.h"
#include "app/hints.h"
#include "app/session/session.h"
#include "files/picture/picture.h"
#include "history/history.h"
#include "input/input.h"
#include "machine/dos/dos.h"
#include "machine/dos/dos_files.h"
#include "machine/host/keep.h"
#include "machine/pc/records.h"
#include "show/animation_player.h"
#include "show/picture_viewer.h"
#include "state/cycling.h"
#include "state/frames.h"
#include "state/random.h"
#include "state/workspace.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "video/display.h"

PIXORRA_RECORD(options, ProgramOptions, program_options);

namespace {
void current_directory(char* buffer, size_t size) {
  if (!dos_getcwd(buffer, size)) buffer[0] = '\0';
}

// The length test comes first so that text + n - m cannot point before the start of text. The
// comparison is case-sensitive.
bool ends_with(const char* text, const char* tail) {
  size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

void free_workspace() {
  release_frames();
  for (PictureSlot& slot : workspace.slots) {
    free_zeroed_buffer(slot.pixels);
    slot.pixels = nullptr;
  }
  free_zeroed_buffer(workspace.undo_buffer);
  workspace.undo_buffer = nullptr;
}

// Why an animation did not play: the reasons a picture has.
void tell_unplayed(char* name) {
  DosFile* there = dos_open(name, "rb");
  if (there == nullptr) {
    tell_picture(name, unopened_reason(name));
    return;
  }
  dos_close(there);
  tell_picture(name, "not an animation Pixorra plays");
}

// The picture of the command line into slot 1.  A picture that cannot be
// read is named as the user typed it, with what is wrong; the slot then
// keeps its own name, so that nothing takes a name that is no picture.
void open_argument(const char* argument) {
  PictureSlot& slot = current_picture();
  char name[1024];
  std::snprintf(name, sizeof name, "%s", argument);
  picture_messages.shown_name = program_options.typed_picture;
  bool opened = false;
  if (ends_with(argument, ".FLI") || ends_with(argument, ".FLC")) {
    // Animations play in 320 x 200; the program stays there afterwards.
    switch_display_mode();
    read_palette(workspace.scratch_palette);
    opened = load_animation_frames(name, workspace.current_slot);
    if (opened) {
      set_palette(workspace.scratch_palette);
    } else {
      tell_unplayed(name);
    }
  } else if (load_gif_frames(name, workspace.current_slot)) {
    opened = true;
  } else {
    opened = load_picture(name, slot.pixels, slot.palette);
    if (opened) take_loaded_ranges(workspace.current_slot);
  }
  picture_messages.shown_name = nullptr;
  if (!opened) return;
  name_slot_from_argument(argument);
  picture_came_in(workspace.current_slot);
}
}  // namespace

// Splits at the last backslash: C:\ART\CAT.PIX gives the name CAT.PIX and the directory C:\ART,
// without a trailing backslash. An argument without one leaves the directory as startup set it.
// Parts that are too long are cut to fit their fields.
void name_slot_from_argument(const char* argument) {
  PictureSlot& slot = workspace.slots[0];
  const char* backslash = std::strrchr(argument, '\\');
  if (backslash == nullptr) {
    std::snprintf(slot.name, sizeof slot.name, "%s", argument);
    return;
  }
  std::snprintf(slot.name, sizeof slot.name, "%s", backslash + 1);
  size_t length = static_cast<size_t>(backslash - argument);
  if (length >= sizeof slot.directory) length = sizeof slot.directory - 1;
  std::memcpy(slot.directory, argument, length);
  slot.directory[length] = '\0';
}

bool startup() {
  reset_records(RecordGroup::program);
  seed_random(static_cast<unsigned>(dos_clock()));
  build_sine_table();
  if (!init_display(MODE_320x200)) {
    dos_console_write("Graphics-initialization-error!\n\n");
    return false;
  }
  reset_mouse();
  start_timer();
  const OwnPictures own;
  char icons[] = "MALICONS.PIX";
  load_picture(icons, screen.work_buffer, workspace.scratch_palette);
  find_black_white(workspace.scratch_palette);
  set_palette(workspace.scratch_palette);
  cut_panel_artwork();
  workspace.menu_palette = workspace.scratch_palette;
  build_font("SCHRIFT.PIX", 0, 32, 8, 8, ui_font);
  text_font = ui_font;  // the same picture and cells: read once
  std::snprintf(text_font_file, sizeof text_font_file, "%s", "SCHRIFT.PIX");
  current_directory(text_font_directory, sizeof text_font_directory);
  clear_work(0);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    PictureSlot& slot = workspace.slots[i];
    slot.pixels = new_zeroed_buffer(PICTURE_BYTES);
    if (slot.pixels == nullptr) break;
    slot.palette = workspace.scratch_palette;
    std::snprintf(slot.name, sizeof slot.name, "NONAME%d.PIX", i + 1);
    current_directory(slot.directory, sizeof slot.directory);
  }
  workspace.undo_buffer = new_zeroed_buffer(PICTURE_BYTES);
  bool allocated = workspace.undo_buffer != nullptr;
  for (const PictureSlot& slot : workspace.slots) allocated = allocated && slot.pixels != nullptr;
  if (!allocated) {
    shut_down();
    dos_console_write("Not enough memory!\n");
    return false;
  }
  reset_edit_state();
  reset_cycle_ranges();
  install_picture_viewer();
  return true;
}

int program_main(int argc, char** argv) {
  if (!startup()) return 255;
  centre_panel();
  set_palette(workspace.menu_palette);
  switch_display_mode_of_blank_slots();
  switch_display_mode_of_blank_slots();
  set_palette(workspace.menu_palette);
  // The slots that still hold the zeros they were allocated with, which the
  // start need not read (nor the undo snapshot, zeros too, copy).
  bool blank[SLOT_COUNT];
  std::fill_n(blank, SLOT_COUNT, true);
  bool restored = false;
  if (program_options.keep && program_options.restore) {
    std::fill_n(blank, SLOT_COUNT, false);
    restored = restore_session(program_options.restore_number);
    if (restored) {
      for (int i = 0; i < SLOT_COUNT; ++i) picture_came_in(i);
    }
  } else {
    if (argc > 1) {
      blank[workspace.current_slot] = false;
      open_argument(argv[1]);
    }
    // The picture as it came in is what UNDO brings back.
    if (!blank[workspace.current_slot]) std::memcpy(workspace.undo_buffer, current_picture().pixels, PICTURE_BYTES);
    if (program_options.keep) mention_kept_session();
  }
  load_view_setting();
  start_hints();
  history_start(history_limit_setting(), blank);
  if (restored) adopt_restored_history();
  if (program_options.keep) start_keeping();
  main_loop();
  if (program_options.keep) {
    keep_session();
    stop_keeping();
  }
  free_workspace();
  shut_down();
  return 0;
}

// Also used when startup runs out of memory. It does not free the picture buffers; program_main
// does that separately.
void shut_down() {
  shutdown_display();
  remove_key_handler();
  stop_timer();
}
