// Listing the kept sessions and reading one back.  A slot's file holds its
// whole 307 200 bytes in the row layout of the display (640 x 480, or
// 320 x 960 in 320 x 200), so that nothing of a picture is lost; reading it
// back lays it out for the display as LOAD would.  The files are read
// through the PIX reader, which trusts nothing in them.
#include "app/session/session_catalogue.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include "files/formats/pix.h"
#include "files/lookup/file_reader.h"
#include "machine/host/digest.h"
#include "machine/host/keep.h"
#include "state/cycling.h"
#include "state/frames.h"

namespace {
constexpr long LIST_MAX_BYTES = 64 * 1024;

// A kept text file, at most LIST_MAX_BYTES of it; false when there is none.
bool read_text(const std::string& folder, const char* name, std::string& text) {
  long length = 0;
  DosFile* file = keep_open(folder, name, &length);
  if (file == nullptr) return false;
  text.assign(static_cast<size_t>(std::clamp(length, 0L, LIST_MAX_BYTES)), '\0');
  text.resize(dos_read(text.data(), 1, text.size(), file));
  dos_close(file);
  return true;
}

const KeptFile* listed_file(const SessionList& list, const std::string& name) {
  for (const KeptFile& file : list.facts.files) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

// What is wrong with the session's files, "" when nothing is.  A session
// of an earlier version lists no files: its pictures only have to be there.
std::string damage_of(const KeptSession& s) {
  if (!s.listed) return keep_file_time(s.folder, LIST_FILE) < 0 ? "session.txt is missing" : "session.txt is damaged";
  const bool legacy = s.list.facts.files.empty();
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const std::string name = slot_file(i);
    const KeptFile* want = listed_file(s.list, name);
    uint64_t length = 0, hash = 0;
    if (!keep_file_digest(s.folder, name.c_str(), &length, &hash)) return name + " is missing";
    if (!legacy && want == nullptr) return name + " is not in session.txt";
    if (!legacy && (want->length != length || want->hash != hash)) return name + " is damaged";
  }
  // Every other file it lists as it was written; the history alone may be
  // lost without the pictures being so.
  for (const KeptFile& file : s.list.facts.files) {
    if (file.name == HISTORY_FILE) continue;
    uint64_t length = 0, hash = 0;
    if (!keep_file_digest(s.folder, file.name.c_str(), &length, &hash)) return file.name + " is missing";
    if (file.length != length || file.hash != hash) return file.name + " is damaged";
  }
  return "";
}

bool newer(const KeptSession& a, const KeptSession& b) {
  if (a.list.facts.serial != b.list.facts.serial) return a.list.facts.serial > b.list.facts.serial;
  if (a.time != b.time) return a.time > b.time;
  return a.folder > b.folder;
}

// Slot i's kept picture, laid out for the display; false when it cannot be
// read whole.
bool read_slot(const KeptSession& s, int i, KeptPictures& kept) {
  long length = 0;
  DosFile* file = keep_open(s.folder, slot_file(i).c_str(), &length);
  if (file == nullptr) return false;
  kept.pixels[i].reset(new (std::nothrow) uint8_t[PICTURE_BYTES]());
  if (kept.pixels[i] != nullptr) {
    FileReader in = make_reader(DataFile{file, 0, static_cast<int32_t>(std::min<long>(length, INT32_MAX))});
    const PictureBuffer out{kept.pixels[i].get(), PICTURE_BYTES, screen.work_width, screen.work_height};
    if (read_pix(in, out, kept.palettes[i]).status != ReadStatus::read) kept.pixels[i].reset();
  }
  dos_close(file);
  return kept.pixels[i] != nullptr;
}

// The history file, when it is there, its length within the limit and its
// digest (if listed) right.
bool read_history(const KeptSession& s, size_t limit, KeptHistory& history) {
  // The steps' own bytes within the limit, and their headers besides.
  const size_t most = limit + limit / 4 + 4096;
  long length = 0;
  DosFile* file = keep_open(s.folder, HISTORY_FILE, &length);
  if (file == nullptr) return false;
  std::vector<uint8_t> data;
  bool read = length > 0 && static_cast<size_t>(length) <= most;
  if (read) {
    data.resize(static_cast<size_t>(length));
    read = dos_read(data.data(), 1, data.size(), file) == data.size();
  }
  dos_close(file);
  const KeptFile* want = listed_file(s.list, HISTORY_FILE);
  if (!read || (want != nullptr &&
                (want->length != data.size() || want->hash != digest(DIGEST_START, data.data(), data.size())))) {
    return false;
  }
  return parse_history(data.data(), data.size(), history);
}
}  // namespace

std::string slot_file(int i) { return "slot" + std::to_string(i + 1) + ".pix"; }

uint64_t slot_state(int slot) {
  const int32_t at[2] = {frame_count(slot), current_frame(slot)};
  uint64_t h = digest(DIGEST_START, at, sizeof at);
  for (int f = 0; f < frame_count(slot); ++f) {
    if (frame_pixels(slot, f) != nullptr) h = digest(h, frame_pixels(slot, f), PICTURE_BYTES);
  }
  return digest(h, workspace.slots[slot].palette.rgb, sizeof(Palette::rgb));
}

uint64_t workspace_fingerprint() {
  uint64_t h = digest(DIGEST_START, &workspace.current_slot, sizeof workspace.current_slot);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const PictureSlot& slot = workspace.slots[i];
    const uint64_t state = slot_state(i);
    h = digest(h, &state, sizeof state);
    h = digest(h, slot.name, std::strlen(slot.name) + 1);
    h = digest(h, slot.directory, std::strlen(slot.directory) + 1);
  }
  const std::string ranges = format_session_cycles(cycling) + format_session_frames();
  return digest(h, ranges.data(), ranges.size());
}

std::string kept_time_text(int64_t time) {
  if (time < 0) return "(time not known)";
  const time_t t = static_cast<time_t>(time);
  struct tm local;
  if (localtime_r(&t, &local) == nullptr) return "(time not known)";
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::vector<KeptSession> kept_sessions(bool check) {
  std::vector<KeptSession> sessions;
  for (const std::string& folder : keep_folders()) {
    if (folder == keep_own_folder()) continue;
    KeptSession s;
    s.folder = folder;
    std::string text;
    s.listed = read_text(folder, LIST_FILE, text) && parse_session_list(text.data(), text.size(), s.list);
    s.time = s.list.facts.time >= 0 ? s.list.facts.time : keep_file_time(folder, LIST_FILE);
    if (s.time < 0) s.time = keep_file_time(folder, slot_file(0).c_str());
    if (check) check_kept_session(s);
    sessions.push_back(std::move(s));
  }
  std::sort(sessions.begin(), sessions.end(), newer);
  return sessions;
}

bool check_kept_session(KeptSession& s) {
  s.damage = damage_of(s);
  return s.damage.empty();
}

bool read_kept_pictures(const KeptSession& s, size_t history_limit, KeptPictures& kept, std::string& damage) {
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (!read_slot(s, i, kept)) {
      damage = slot_file(i) + " cannot be read";
      return false;
    }
  }
  std::string text;
  if (read_text(s.folder, CYCLES_FILE, text)) {
    kept.cycles_listed = parse_session_cycles(text.data(), text.size(), kept.cycles);
  }
  kept.frames_listed = read_kept_frames(s.folder, kept.frames);
  for (int i = 0; kept.frames_listed && i < SLOT_COUNT; ++i) {
    if (kept.frames.list.listed[i] && kept.frames.list.count[i] > 1 && !kept.frames.whole[i]) {
      damage = frames_file(i) + " cannot be read";
      return false;
    }
  }
  kept.history_read = history_limit > 0 && read_history(s, history_limit, kept.history);
  return true;
}

bool differs_from_workspace(const KeptSession& s, const KeptPictures& kept) {
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const PictureSlot& slot = workspace.slots[i];
    if (std::memcmp(kept.pixels[i].get(), slot.pixels, PICTURE_BYTES) != 0 ||
        std::memcmp(kept.palettes[i].rgb, slot.palette.rgb, sizeof slot.palette.rgb) != 0) {
      return true;
    }
    const SessionList& list = s.list;
    if ((list.named[i] && std::strcmp(list.names[i], slot.name) != 0) ||
        (list.placed[i] && std::strcmp(list.directories[i], slot.directory) != 0)) {
      return true;
    }
  }
  if (kept.frames_listed) {
    for (int i = 0; i < SLOT_COUNT; ++i) {
      const SessionFrames& f = kept.frames.list;
      if (f.listed[i] && (f.count[i] != frame_count(i) || f.current[i] != current_frame(i))) return true;
    }
  }
  return s.listed && s.list.current_slot != workspace.current_slot;
}
