// Bringing a kept session back: at start-up (--restore N), into the running
// program (Ctrl+R), the hint at a plain start, and the list --sessions
// prints.  A damaged session is never restored: the start says so and goes
// on without it, or --restore without a number takes the newest sound one.
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "app/frames_file.h"
#include "app/hints.h"
#include "app/program.h"
#include "app/session/session.h"
#include "app/session/session_catalogue.h"
#include "history/history.h"
#include "history/history_file.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_path.h"
#include "machine/dos/printable.h"
#include "machine/host/keep.h"
#include "machine/pc/records.h"
#include "state/cycling.h"
#include "state/frames.h"
#include "state/workspace.h"
#include "ui/panel.h"

namespace {
// The history of the session restored at start-up, until the history starts.
PIXORRA_RECORD(program, KeptHistory, restored_history);

std::string describe(int number, const KeptSession& s) {
  return "session " + std::to_string(number) + " of " + kept_time_text(s.time);
}

// The index of the session to restore, -1 when there is none (said why);
// the sessions are checked as far as that takes.
int choose(std::vector<KeptSession>& sessions, int n) {
  const std::string where = printable(keep_folder_path(""));
  if (sessions.empty()) {
    std::fprintf(stderr, "pixorra: no pictures are kept in %s; starting without them\n", where.c_str());
    return -1;
  }
  if (n > static_cast<int>(sessions.size())) {
    std::fprintf(stderr,
                 "pixorra: there is no session %d: %zu %s kept (pixorra --sessions lists them); "
                 "starting without one\n",
                 n, sessions.size(), sessions.size() == 1 ? "is" : "are");
    return -1;
  }
  if (n > 0) {
    KeptSession& s = sessions[static_cast<size_t>(n - 1)];
    if (check_kept_session(s)) return n - 1;
    std::fprintf(stderr, "pixorra: %s is damaged (%s); starting without it (its files are in %s)\n",
                 describe(n, s).c_str(), printable(s.damage).c_str(), printable(keep_folder_path(s.folder)).c_str());
    return -1;
  }
  for (size_t i = 0; i < sessions.size(); ++i) {
    if (check_kept_session(sessions[i])) return static_cast<int>(i);
    std::fprintf(stderr, "pixorra: %s is damaged (%s); it is skipped\n",
                 describe(static_cast<int>(i) + 1, sessions[i]).c_str(), printable(sessions[i].damage).c_str());
  }
  std::fprintf(stderr,
               "pixorra: every kept session is damaged (pixorra --sessions lists them); starting without one\n");
  return -1;
}

// The kept ranges of a slot, when the session has a line for it.
void take_ranges(const KeptPictures& kept, int i) {
  if (kept.cycles_listed && kept.cycles.listed[i]) cycling.slots[i] = kept.cycles.ranges[i];
}

// The slot's directory as kept; when it named a host folder that its DOS
// form no longer names (an alias numbered otherwise in this run, as a folder
// beside it came or went), the DOS form of that folder now, so that a SAVE
// goes where the picture came from.
void take_directory(const SessionList& list, int i, char* directory, size_t size) {
  if (!list.placed[i]) return;
  std::snprintf(directory, size, "%s", list.directories[i]);
  if (!list.hosted[i]) return;
  HostPath now;
  if (resolve_dos_path(list.directories[i], Resolve::Existing, &now) &&
      std::strcmp(host_text(now), list.host_directories[i]) == 0) {
    return;
  }
  struct stat info;
  char dos[1024];
  if (stat(list.host_directories[i], &info) != 0 || !S_ISDIR(info.st_mode) ||
      !host_to_dos_path(list.host_directories[i], dos, sizeof dos)) {
    return;
  }
  const size_t n = std::strlen(dos);
  if (n > 3 && dos[n - 1] == '\\') dos[n - 1] = '\0';
  std::snprintf(directory, size, "%s", dos);
}

void take_names(const KeptSession& s, int i) {
  PictureSlot& slot = workspace.slots[i];
  if (s.list.named[i]) std::memcpy(slot.name, s.list.names[i], sizeof slot.name);
  take_directory(s.list, i, slot.directory, sizeof slot.directory);
}

// Whether the kept history of slot i, which holds the kept pictures now,
// leads to them as they were read, in the slots' layout, over its frames:
// only then can its steps be used.
bool history_fits(const KeptPictures& kept, int i) {
  return kept.history_read && kept.history.row_length == slot_row_length() &&
         kept.history.slots[i].state == slot_state(i) && history_fits_frames(kept.history.slots[i], frame_count(i));
}

// The kept frames of slot i (its one picture when it kept no more), and
// which is current.
std::vector<FrameBuffer> kept_frames_of(KeptPictures& kept, int i, int& keep) {
  std::vector<FrameBuffer> frames;
  keep = 0;
  if (kept.frames_listed && kept.frames.whole[i]) {
    keep = kept.frames.list.current[i];
    return std::move(kept.frames.frames[i]);
  }
  frames.push_back(new_frame_buffer());
  if (frames.back() == nullptr) {
    frames.clear();
  } else {
    std::memcpy(frames.back().get(), kept.pixels[i].get(), PICTURE_BYTES);
  }
  return frames;
}

// UNDO's snapshot: the picture as it came in.
void snapshot_current() { std::memcpy(workspace.undo_buffer, current_picture().pixels, PICTURE_BYTES); }
}  // namespace

bool restore_session(int n) {
  std::vector<KeptSession> sessions = kept_sessions(false);
  const int index = choose(sessions, n);
  if (index < 0) return false;
  const KeptSession& s = sessions[static_cast<size_t>(index)];
  KeptPictures kept;
  std::string damage;
  if (!read_kept_pictures(s, history_limit_setting(), kept, damage)) {
    std::fprintf(stderr, "pixorra: %s is damaged (%s); starting without it\n", describe(index + 1, s).c_str(),
                 printable(damage).c_str());
    return false;
  }
  for (int i = 0; i < SLOT_COUNT; ++i) {
    std::memcpy(workspace.slots[i].pixels, kept.pixels[i].get(), PICTURE_BYTES);
    workspace.slots[i].palette = kept.palettes[i];
    take_names(s, i);
    take_ranges(kept, i);
  }
  if (kept.frames_listed) restore_kept_frames(kept.frames);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (!history_fits(kept, i)) kept.history.slots[i] = KeptSlotHistory{};
  }
  if (s.listed) workspace.current_slot = s.list.current_slot;
  if (kept.history_read) restored_history = std::move(kept.history);
  snapshot_current();
  return true;
}

void adopt_restored_history() {
  if (restored_history.row_length == 0) return;
  renumber_history(restored_history);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    KeptSlotHistory& h = restored_history.slots[i];
    if (!h.steps.empty()) history_take(i, std::move(h.steps), h.position);
  }
  restored_history = KeptHistory{};
}

void mention_kept_session() {
  for (KeptSession& s : kept_sessions(false)) {
    if (!check_kept_session(s)) continue;
    KeptPictures kept;
    std::string damage;
    if (read_kept_pictures(s, 0, kept, damage) && differs_from_workspace(s, kept)) {
      keep_announce();
      kept_session_hint();
    }
    return;
  }
}

void restore_session_command() {
  if (!program_options.keep) return;
  KeptPictures kept;
  KeptSession found;
  for (KeptSession& s : kept_sessions(false)) {
    std::string damage;
    if (check_kept_session(s) && read_kept_pictures(s, 0, kept, damage)) {
      found = std::move(s);
      break;
    }
    kept = KeptPictures{};
  }
  if (found.folder.empty()) {
    panel.notice = NOTHING_KEPT_NOTICE;
    return;
  }
  // Each slot's restore is one step of its history, its frames going out
  // and in, its palette and its name changing with it.
  for (int i = 0; i < SLOT_COUNT; ++i) {
    PictureSlot& slot = workspace.slots[i];
    int keep = 0;
    std::vector<FrameBuffer> frames = kept_frames_of(kept, i, keep);
    if (frames.empty()) continue;  // no memory for it: the slot stays
    history_step(i);
    SlotLabel before;
    std::memcpy(before.name, slot.name, sizeof slot.name);
    std::memcpy(before.directory, slot.directory, sizeof slot.directory);
    history_begin_frames(i);
    replace_frames(i, frames, keep);
    slot.palette = kept.palettes[i];
    if (kept.frames_listed && kept.frames.list.listed[i]) strip_of(i).delay_ms = kept.frames.list.delay_ms[i];
    take_names(found, i);
    take_ranges(kept, i);
    history_end_frames(i, &before);
  }
  if (found.listed) workspace.current_slot = found.list.current_slot;
  snapshot_current();
}

void print_kept_sessions() {
  const std::vector<KeptSession> sessions = kept_sessions(true);
  if (sessions.empty()) {
    std::fprintf(stderr, "pixorra: no pictures are kept in %s\n", printable(keep_folder_path("")).c_str());
    return;
  }
  int number = 0;
  for (const KeptSession& s : sessions) {
    std::string line = kept_time_text(s.time);
    if (!s.damage.empty()) line += "  damaged: " + s.damage;
    for (int i = 0; i < SLOT_COUNT; ++i) {
      if (s.listed && s.list.named[i]) line += std::string("  ") + s.list.names[i];
    }
    std::printf("%2d  %s\n", ++number, printable(line).c_str());
  }
}
