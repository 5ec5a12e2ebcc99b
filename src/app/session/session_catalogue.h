// The kept sessions as the program sees them: each folder with its list,
// in the order newest first, each checked against the lengths and digests
// its list gives for its files; and a session's pictures read back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "app/session/session_cycles.h"
#include "app/session/session_frames.h"
#include "app/session/session_list.h"
#include "history/history_file.h"
#include "state/workspace.h"

// The files of a session besides slot1.pix ... slot5.pix.
constexpr char LIST_FILE[] = "session.txt";
constexpr char CYCLES_FILE[] = "cycles.txt";
constexpr char HISTORY_FILE[] = "history.bin";

struct KeptSession {
  std::string folder;
  bool listed = false;  // session.txt was read, with its heading
  SessionList list;
  int64_t time = -1;   // when it was kept (seconds since 1970), -1 unknown
  std::string damage;  // what is wrong with it, "" when it is sound (or was not checked)
};

// The kept sessions, newest first: the greatest serial, then the latest
// time, then the greatest folder name; this run's own is left out.  With
// check, each one's files are read and compared with its list.
std::vector<KeptSession> kept_sessions(bool check);
// Reads the session's files and compares them with its list: damage is
// set; true when it is sound.
bool check_kept_session(KeptSession& session);

// The pictures of a session, laid out for the display as LOAD lays them.
struct KeptPictures {
  std::unique_ptr<uint8_t[]> pixels[SLOT_COUNT];
  Palette palettes[SLOT_COUNT] = {};
  bool cycles_listed = false;
  SessionCycles cycles;
  bool frames_listed = false;  // frames.txt was there
  KeptFrames frames;
  bool history_read = false;
  KeptHistory history;
};

// Reads the session's pictures, its ranges and (with history_limit above 0)
// a history of at most that many bytes.  false, with what is wrong in
// `damage`, when a picture cannot be read whole; a history that cannot be
// read leaves history_read false.
bool read_kept_pictures(const KeptSession& session, size_t history_limit, KeptPictures& kept, std::string& damage);
// Whether the pictures, names and current slot differ from the workspace's.
bool differs_from_workspace(const KeptSession& session, const KeptPictures& kept);

// The digest of a slot's pictures as a history's state (history_file.h):
// every frame, which is current, and the palette, as the slot holds them.
uint64_t slot_state(int slot);
// What tells two sessions apart: the pictures (every frame), palettes,
// names, directories, current slot, cycling ranges and frame delays of the
// workspace.
uint64_t workspace_fingerprint();
// "2027-01-04 20:31:33" in local time; "(time not known)" for -1.
std::string kept_time_text(int64_t time);
// The name of slot i's file, slot1.pix ... slot5.pix.
std::string slot_file(int i);
