// The text file of a kept session, beside its five PIX files: the order in
// which sessions were kept, when, the fingerprint that tells it from the
// others, which slot was current, each slot's name and directory, and each
// file of the session with its length and digest, by which a damaged or
// partly missing session is known.  Lines of a keyword and its value; a
// value's control characters and "%" are written as %XX.  A session kept by
// an earlier version has only the heading, CURRENT, NAME and DIRECTORY.
//
//   PIXORRA SESSION 1
//   SERIAL 17
//   TIME 1767559938
//   FINGERPRINT 8c3f0a16d2e4b597
//   CURRENT 2
//   NAME 1 NONAME1.PIX
//   DIRECTORY 1 C:\HOME\ANN
//   FILE slot1.pix 7175 03ab47c1e9f20d66
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "state/workspace.h"

struct KeptFile {
  std::string name;  // a few lower-case letters, digits and dots
  uint64_t length = 0, hash = 0;
};

struct SessionFacts {
  uint64_t serial = 0;  // the order of keeping: the greatest is the newest
  int64_t time = -1;    // when it was kept, seconds since 1970; -1: not known
  bool fingerprinted = false;
  uint64_t fingerprint = 0;     // of the pictures, names, current slot and ranges
  std::vector<KeptFile> files;  // every file of the session but this list
};

// At most this many FILE lines are read.
constexpr size_t MOST_KEPT_FILES = 16;

struct SessionList {
  SessionFacts facts;
  int current_slot = 0;                // 0-4
  bool named[SLOT_COUNT] = {};         // a name line was read for the slot
  char names[SLOT_COUNT][13] = {};
  bool placed[SLOT_COUNT] = {};        // a directory line was read for the slot
  char directories[SLOT_COUNT][1024] = {};
  // The host folder each directory named when the session was kept: an
  // alias in a directory is numbered afresh by every run, so this says which
  // folder it was.
  bool hosted[SLOT_COUNT] = {};
  char host_directories[SLOT_COUNT][4096] = {};
};

// The list of the workspace's slots.
std::string format_session_list(const Workspace& w, const SessionFacts& facts);
// Reads a list; lines it does not know, slot numbers outside 1-5, values too
// long for their field, numbers that are not numbers and FILE lines past
// MOST_KEPT_FILES are skipped.  false when the first line is not the list's
// heading.
bool parse_session_list(const char* text, size_t n, SessionList& list);
