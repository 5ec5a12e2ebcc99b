// The text file of a kept session, beside its five PIX files: which slot was
// current, and each slot's name and directory.  Lines of a keyword and its
// value; a value's control characters and "%" are written as %XX.
//
//   PIXORRA SESSION 1
//   CURRENT 2
//   NAME 1 NONAME1.PIX
//   DIRECTORY 1 C:\HOME\ANN
#pragma once
#include <cstddef>
#include <string>
#include "state/workspace.h"

struct SessionList {
  int current_slot = 0;                // 0-4
  bool named[SLOT_COUNT] = {};         // a name line was read for the slot
  char names[SLOT_COUNT][13] = {};
  bool placed[SLOT_COUNT] = {};        // a directory line was read for the slot
  char directories[SLOT_COUNT][1024] = {};
};

// The list of the workspace's slots.
std::string format_session_list(const Workspace& w);
// Reads a list; lines it does not know, slot numbers outside 1-5 and values
// too long for their field are skipped.  false when the first line is not
// the list's heading.
bool parse_session_list(const char* text, size_t n, SessionList& list);
