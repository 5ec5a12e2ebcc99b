// SAVE GETBLOCKS: rectangles marked on the current picture, written with the
// picture's name to a text file for other programs; entries already in the
// file are kept and the new ones appended.
#pragma once
#include <cstddef>
#include <string>
#include "machine/dos/dos_files.h"

// A marked rectangle: where the left button was pressed and released.
struct BlockRect {
  int x1, y1, x2, y2;
};

// The most rectangles one command collects.
constexpr int MAX_BLOCK_RECTS = 500;
// Characters of a line kept by the reader (the rest of a longer line is skipped).
constexpr size_t BLOCK_LIST_LINE_CHARS = 79;

// The command (key P).
void save_block_list();

// Rewrites file with its old entries and then the new rectangles, each named
// picture_name.  The new text goes to a temporary of its own beside the file
// (dos_save_begin), which then replaces it, so the old file stays as it was
// whenever this fails; none when the file was replaced, else why not.
SaveError write_block_list(const char* file, const char* picture_name, const BlockRect* rects, int count);
// The same into a save already begun (the command begins it before the
// marking, so that a file it cannot write is said at once).
SaveError finish_block_list(DosSave* save, const char* file, const char* picture_name, const BlockRect* rects,
                            int count);

// Reads one line with its line end ("\r\n" or "\n"; none at the end of the
// file); false at the end of the file.
bool read_list_line(DosFile* file, std::string& line);
// Scans the leading decimal number as "%d" does, clamped to int; false when
// there is none.  p moves past it.
bool scan_list_number(const char*& p, int& value);
// Scans "%d, %d - %d, %d"; the number of values taken (the rest are 0).
int scan_list_rect(const char* line, BlockRect& rect);
