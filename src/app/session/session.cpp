// Keeping this run's session: written whole into a new folder and put in
// place of the run's own, then the sessions it makes superfluous dropped
// (an older one with the same fingerprint, and the oldest past
// KEPT_SESSIONS), all under the lock, so that two programs at once neither
// mix nor lose each other's sessions.
#include "app/session/session.h"
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>
#include "app/session/session_catalogue.h"
#include "files/formats/pix.h"
#include "files/lookup/file_reader.h"
#include "history/history_file.h"
#include "machine/frontend/exit_hook.h"
#include "machine/host/keep.h"
#include "machine/pc/records.h"
#include "state/cycling.h"
#include "state/frames.h"
#include "state/workspace.h"

namespace {
struct KeptState {
  uint64_t fingerprint = 0;  // of what was kept last, or the start's
};
PIXORRA_RECORD(program, KeptState, kept_state);

bool write_slot(int i, int row_length) {
  DosFile* file = keep_create(slot_file(i).c_str());
  if (file == nullptr) return false;
  const PictureSlot& slot = workspace.slots[i];
  const bool written = write_pix(file, PictureImage{slot.pixels, row_length, PICTURE_BYTES / row_length}, slot.palette);
  return keep_close(file, written);
}

bool write_text(const char* name, const std::string& text) {
  DosFile* file = keep_create(name);
  if (file == nullptr) return false;
  const bool written = write_bytes(file, text.data(), text.size());
  return keep_close(file, written);
}

bool write_history_file() {
  uint64_t states[SLOT_COUNT];
  for (int i = 0; i < SLOT_COUNT; ++i) states[i] = slot_state(i);
  DosFile* file = keep_create(HISTORY_FILE);
  if (file == nullptr) return false;
  const bool written = write_history(file, states);
  return keep_close(file, written);
}

// The files of the new session; the list, with the digests of the others,
// comes last.
bool write_files(SessionFacts& facts) {
  const int row_length = slot_row_length();
  bool written = true;
  for (int i = 0; i < SLOT_COUNT && written; ++i) written = write_slot(i, row_length);
  written = written && write_text(CYCLES_FILE, format_session_cycles(cycling)) && write_session_frames(row_length) &&
            write_history_file();
  std::vector<std::string> names;
  for (int i = 0; i < SLOT_COUNT; ++i) names.push_back(slot_file(i));
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (frame_count(i) > 1) names.push_back(frames_file(i));
  }
  for (const char* name : {CYCLES_FILE, FRAMES_LIST_FILE, HISTORY_FILE}) names.push_back(name);
  for (size_t k = 0; k < names.size() && written; ++k) {
    KeptFile file;
    file.name = names[k];
    written = keep_file_digest("", file.name.c_str(), &file.length, &file.hash);
    facts.files.push_back(file);
  }
  return written && write_text(LIST_FILE, format_session_list(workspace, facts));
}

// After this run's session is in place: an older session with the same
// fingerprint is no longer needed, and past KEPT_SESSIONS the oldest go.
void drop_superfluous(std::vector<KeptSession>& others, uint64_t fingerprint) {
  std::vector<KeptSession> left;
  for (KeptSession& s : others) {
    const bool repeated = s.listed && s.list.facts.fingerprinted && s.list.facts.fingerprint == fingerprint;
    if (!repeated || !keep_drop(s.folder)) left.push_back(std::move(s));
  }
  // The own session is one of the kept ones; `left` is newest first.
  while (!left.empty() && static_cast<int>(left.size()) + 1 > KEPT_SESSIONS) {
    keep_drop(left.back().folder);
    left.pop_back();
  }
}
}  // namespace

void keep_session() {
  const uint64_t now = workspace_fingerprint();
  if (now == kept_state.fingerprint) return;
  if (!keep_lock()) {
    keep_abandon();
    return;
  }
  std::vector<KeptSession> others = kept_sessions(false);
  SessionFacts facts;
  for (const KeptSession& s : others) facts.serial = std::max(facts.serial, s.list.facts.serial);
  ++facts.serial;
  facts.time = static_cast<int64_t>(std::time(nullptr));
  facts.fingerprinted = true;
  facts.fingerprint = now;
  if (!keep_begin() || !write_files(facts) || !keep_commit()) {
    keep_abandon();
    return;
  }
  drop_superfluous(others, now);
  keep_unlock();
  kept_state.fingerprint = now;
}

void start_keeping() {
  kept_state.fingerprint = workspace_fingerprint();
  machine_set_exit_hook(keep_session);
  machine_set_periodic_hook(keep_session, KEEP_INTERVAL_US);
}

void stop_keeping() {
  machine_set_periodic_hook(nullptr, 0);
  machine_set_exit_hook(nullptr);
}
