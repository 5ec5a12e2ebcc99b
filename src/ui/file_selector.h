// The file selector: a modal dialog over FSELECT.PIX that lists the
// directories, files and drives of a directory under a wildcard pattern,
// moves through directories and drives, takes a picked 8.3 name or a name
// typed as the host should have it, and hands back the chosen path; and the
// LOAD and SAVE PICTURE commands on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "gfx/block.h"
#include "input/input.h"

// The caller's path buffer (directory + "\" + pattern).
constexpr size_t SELECTOR_PATH_BYTES = 1024;
// The caller's name buffer: on return it holds the directory shown + "\" +
// the name, so it takes any directory of the path buffer and a 12-character name.
constexpr size_t SELECTOR_NAME_BYTES = SELECTOR_PATH_BYTES + 16;
// Longest name of a listed entry (8.3 form).
constexpr size_t ENTRY_NAME_CHARS = 12;
// Longest name typed into the name field: a host file's long name may be
// typed in full (it is created as typed, and shown by its alias).
constexpr size_t TYPED_NAME_CHARS = 64;
// Ctrl+Backspace in the name field empties it.
constexpr int CLEAR_NAME_KEY = 127;

// One list entry: a drive ("X:", attributes 0), a directory (bit 10h, also
// ".."), or a file (anything else the search returned).
struct FileEntry {
  uint8_t attributes;
  char name[ENTRY_NAME_CHARS + 1];
  bool drive;             // made by the selector, not by a search
  std::string long_name;  // the host's name when name is its 8.3 alias, else empty
};

enum class DialogFocus { list, ok_button, name_field };

// Events: a key character, or an extended key as EXTENDED_EVENT + scan code.
constexpr int NO_EVENT = -1;
constexpr int EXTENDED_EVENT = EXTENDED_KEY;
constexpr int EVENT_UP = EXTENDED_EVENT + 72;
constexpr int EVENT_DOWN = EXTENDED_EVENT + 80;
constexpr int EVENT_PAGE_UP = EXTENDED_EVENT + 73;
constexpr int EVENT_PAGE_DOWN = EXTENDED_EVENT + 81;
constexpr int EVENT_LEFT = EXTENDED_EVENT + 75;
constexpr int EVENT_RIGHT = EXTENDED_EVENT + 77;
constexpr int EVENT_BACKSPACE = 8;
constexpr int EVENT_TAB = 9;
constexpr int EVENT_ENTER = 13;
constexpr int EVENT_ESC = 27;

enum class SelectorOutcome { open, confirmed, cancelled };

// The dialog's state; one dialog at a time.
struct FileSelector {
  std::vector<FileEntry> entries;  // in display order
  int list_top;
  int list_cursor;
  DialogFocus dialog_focus;
  uint8_t* saved_screen;  // the drawn dialog without the pointer
  Block dialog_art;       // the whole screen as loaded from FSELECT.PIX
  const char* title;
  char* path;       // SELECTOR_PATH_BYTES
  char* name;       // SELECTOR_NAME_BYTES
  bool name_typed;  // the name field holds what the user typed, not an entry's or the proposed name
};

extern FileSelector selector;
constexpr int visible_rows = 13;

// Runs the dialog; true when a non-empty name was confirmed.  path and name
// are the caller's buffers (SELECTOR_PATH_BYTES, SELECTOR_NAME_BYTES).
bool file_selector(const char* title, char* path, char* name);

// Reads the directory and pattern of path into selector.entries, sorted.
void build_file_list(const char* path);
// Orders the entries: directories, files, "..", drives.
void sort_file_list(std::vector<FileEntry>& entries);
// Whether a belongs before b in the list.
bool entry_before(const FileEntry& a, const FileEntry& b);
bool is_drive_entry(const FileEntry& entry);
bool is_directory_entry(const FileEntry& entry);
bool is_file_entry(const FileEntry& entry);
// The number of file entries.
int file_entry_count(const std::vector<FileEntry>& entries);
// Whether two names are the same in DOS's eyes: letter case aside.
bool same_entry_name(const char* a, const char* b);
// The index of the last file entry of that name (in any case), or -1.
int find_file_entry(const char* name);
// The starting path of a selector: directory (a root may come as "C:\"),
// "\" and the pattern; false when it would not fit in SELECTOR_PATH_BYTES.
bool selector_start_path(const char* directory, const char* pattern, char* path);
// C:\A\B\*.* becomes C:\A\*.*; a root stays as it is.
void parent_path(char* path);
// Adds the directory sub before the pattern; false (path unchanged) when the
// result would not fit in SELECTOR_PATH_BYTES.
bool child_path(char* path, const char* sub);

// Handles one event with the focus as it stands; previous is the selection
// before a click or key.
SelectorOutcome handle_event(int event, int previous);
// One typed character into the name field, as typed: any code from 32 on
// (control codes, and a space before the name, are ignored), up to
// TYPED_NAME_CHARS; CLEAR_NAME_KEY (127) empties it.
void edit_name(char* name, int ch);
// Activates the entry at list_cursor: parent, drive, directory or file.
void activate_entry();
// The mouse wheel: the list moves by WHEEL_ROWS a notch (positive: down),
// no further than to show its last page, and the cursor stays in view.
constexpr int WHEEL_ROWS = 3;
void scroll_list(int notches);
// Draws the dialog into the work buffer, keeps it as saved_screen and shows it.
void draw_selector();
// The path as the path line shows it in n characters: whole when it fits,
// else "..." and its end from a backslash on (...\FMT\*.*).
std::string shortened_path(const std::string& path, size_t n);

// LOAD PICTURE (L) and SAVE PICTURE (S) on the current slot.
void load_picture_command();
void save_picture_command();
