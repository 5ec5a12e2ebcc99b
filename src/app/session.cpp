// Keeping the session and getting it back.  A slot's file holds its whole
// 307 200 bytes in the row layout of the display (640 x 480, or 320 x 960 in
// 320 x 200), so that nothing of a picture is lost; reading it back lays it
// out for the display as LOAD would.  The files are read through the PIX
// reader, which trusts nothing in them.
#include "app/session.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include "app/session_cycles.h"
#include "app/session_frames.h"
#include "app/session_list.h"
#include "files/formats/pix.h"
#include "files/lookup/file_reader.h"
#include "history/history.h"
#include "machine/frontend/exit_hook.h"
#include "machine/host/keep.h"
#include "machine/pc/records.h"
#include "state/cycling.h"
#include "state/workspace.h"

namespace {
// Keeps the slots of the workspace between runs and brings them back. keep_session, set as both
// the exit and the periodic hook, compares a fingerprint of the workspace with the one kept last;
// on a difference write_session writes the whole set between keep_begin and keep_commit, and a
// failure part way ends in keep_abandon. In the other direction read_kept gathers the files in a
// KeptSession without touching the workspace; restore_session then copies them in, while
// mention_kept_session only compares. A restore belongs before start_keeping, or the restored
// pictures would count as a change.
constexpr char LIST_FILE[] = "session.txt";
constexpr char CYCLES_FILE[] = "cycles.txt";
constexpr long LIST_MAX_BYTES = 64 * 1024;

struct KeptState {
  uint64_t fingerprint = 0;  // of what was kept last
};
PIXORRA_RECORD(program, KeptState, kept_state);

// What a kept session holds, read for a comparison or a restore.
struct KeptSession {
  std::unique_ptr<uint8_t[]> pixels[SLOT_COUNT];  // nullptr: no file for the slot
  // Means something only where pixels[i] is set.
  Palette palettes[SLOT_COUNT] = {};
  bool listed = false;
  SessionList list;
  bool cycles_listed = false;
  SessionCycles cycles;
};

std::string slot_file(int i) { return "slot" + std::to_string(i + 1) + ".pix"; }

// A 64-bit FNV-1a over the words of the data.
uint64_t mix(uint64_t h, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Whole words go in first and the rest byte by byte: 20 bytes make two words and four single
  // bytes. The memcpy lets a word start at any alignment.
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0x100000001B3ull;
  }
  for (; n > 0; --n, ++p) h = (h ^ *p) * 0x100000001B3ull;
  return h;
}

uint64_t fingerprint() {
  uint64_t h = mix(0xCBF29CE484222325ull, &workspace.current_slot, sizeof workspace.current_slot);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const PictureSlot& slot = workspace.slots[i];
    for (int f = 0; f < frame_count(i); ++f) {
      if (frame_pixels(i, f) != nullptr) h = mix(h, frame_pixels(i, f), PICTURE_BYTES);
    }
    h = mix(h, slot.palette.rgb, sizeof slot.palette.rgb);
    h = mix(h, slot.name, std::strlen(slot.name));
    h = mix(h, slot.directory, std::strlen(slot.directory) + 1);
  }
  // The ranges go in as the text that is written for them, so a changed cycling range is a reason
  // to keep the session even when no pixel changed.
  const std::string ranges = format_session_cycles(cycling) + format_session_frames();
  return mix(h, ranges.data(), ranges.size());
}

bool write_slot(int i, int row_length) {
  DosFile* file = keep_create(slot_file(i).c_str());
  if (file == nullptr) return false;
  const PictureSlot& slot = workspace.slots[i];
  // The height follows from the row length: 307200 bytes are 480 rows of 640 or 960 rows of 320.
  const bool written = write_pix(file, PictureImage{slot.pixels, row_length, PICTURE_BYTES / row_length}, slot.palette);
  // The file goes to keep_close after a failed write too, along with the outcome.
  return keep_close(file, written);
}

bool write_text(const char* name, const std::string& text) {
  DosFile* file = keep_create(name);
  if (file == nullptr) return false;
  const bool written = write_bytes(file, text.data(), text.size());
  return keep_close(file, written);
}

bool write_list() {
  return write_text(LIST_FILE, format_session_list(workspace)) &&
         write_text(CYCLES_FILE, format_session_cycles(cycling));
}

bool write_session() {
  if (!keep_begin()) {
    keep_abandon();
    return false;
  }
  const int row_length = slot_row_length();
  bool written = true;
  // The first failure ends the loop, and the && below then skips the remaining files, so
  // keep_commit is reached only with every file written.
  for (int i = 0; i < SLOT_COUNT && written; ++i) written = write_slot(i, row_length);
  written = written && write_list() && write_session_frames(row_length);
  if (!written) {
    keep_abandon();
    return false;
  }
  return keep_commit();
}

// Slot i's kept picture, laid out for the display; false when there is no file.
bool read_slot(int i, KeptSession& kept) {
  long length = 0;
  DosFile* file = keep_open(slot_file(i).c_str(), &length);
  if (file == nullptr) return false;
  // Zeroed, so that bytes the reader does not fill are 0. Without memory the pointer is null, and
  // the slot is reported as not read once the file is closed.
  kept.pixels[i].reset(new (std::nothrow) uint8_t[PICTURE_BYTES]());
  if (kept.pixels[i] != nullptr) {
    // DataFile takes a 32-bit length, hence the cap at INT32_MAX before the cast.
    FileReader in = make_reader(DataFile{file, 0, static_cast<int32_t>(std::min<long>(length, INT32_MAX))});
    const PictureBuffer out{kept.pixels[i].get(), PICTURE_BYTES, screen.work_width, screen.work_height};
    if (read_pix(in, out, kept.palettes[i]).status == ReadStatus::refused) kept.pixels[i].reset();
  }
  dos_close(file);
  return kept.pixels[i] != nullptr;
}

// A kept text file, at most LIST_MAX_BYTES of it; false when there is none.
bool read_text(const char* name, std::string& text) {
  long length = 0;
  DosFile* file = keep_open(name, &length);
  if (file == nullptr) return false;
  // A negative length counts as 0 and a 100000-byte file is cut to 65536. The resize below then
  // shortens the text to the bytes really read, so no padding reaches the parsers.
  text.assign(static_cast<size_t>(std::clamp(length, 0L, LIST_MAX_BYTES)), '\0');
  text.resize(dos_read(text.data(), 1, text.size(), file));
  dos_close(file);
  return true;
}

void read_list(KeptSession& kept) {
  std::string text;
  if (read_text(LIST_FILE, text)) kept.listed = parse_session_list(text.data(), text.size(), kept.list);
  if (read_text(CYCLES_FILE, text)) kept.cycles_listed = parse_session_cycles(text.data(), text.size(), kept.cycles);
}

// false when the session holds nothing at all.
bool read_kept(KeptSession& kept) {
  bool found = false;
  // read_slot stands before found: the other way round, || would skip the remaining slots after
  // the first one read.
  for (int i = 0; i < SLOT_COUNT; ++i) found = read_slot(i, kept) || found;
  read_list(kept);
  // A cycles file alone does not make a session.
  return found || kept.listed;
}

bool differs_from_workspace(const KeptSession& kept) {
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const PictureSlot& slot = workspace.slots[i];
    // A slot without a kept picture is no difference; the null test also guards the memcmp.
    if (kept.pixels[i] != nullptr &&
        (std::memcmp(kept.pixels[i].get(), slot.pixels, PICTURE_BYTES) != 0 ||
         std::memcmp(kept.palettes[i].rgb, slot.palette.rgb, sizeof slot.palette.rgb) != 0)) {
      return true;
    }
    if (kept.listed && ((kept.list.named[i] && std::strcmp(kept.list.names[i], slot.name) != 0) ||
                        (kept.list.placed[i] && std::strcmp(kept.list.directories[i], slot.directory) != 0))) {
      return true;
    }
  }
  return (kept.listed && kept.list.current_slot != workspace.current_slot) || kept_frames_differ();
}
}  // namespace

void keep_session() {
  const uint64_t now = fingerprint();
  if (now == kept_state.fingerprint) return;
  // The fingerprint moves on only after a successful write, so after a failure the next call of
  // the hook tries again.
  if (write_session()) kept_state.fingerprint = now;
}

void start_keeping() {
  // Set before the hooks, so that their first call already has the starting workspace to compare
  // with.
  kept_state.fingerprint = fingerprint();
  machine_set_exit_hook(keep_session);
  machine_set_periodic_hook(keep_session, KEEP_INTERVAL_US);
}

void stop_keeping() {
  machine_set_periodic_hook(nullptr, 0);
  machine_set_exit_hook(nullptr);
}

bool restore_session() {
  KeptSession kept;
  // All reading is done before the first slot is changed, so a false return leaves the workspace
  // as it was.
  if (!keep_exists() || !read_kept(kept)) return false;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    PictureSlot& slot = workspace.slots[i];
    if (kept.pixels[i] != nullptr) {
      // The bytes are copied into the slot's own buffer; the kept one is freed with kept on
      // return.
      std::memcpy(slot.pixels, kept.pixels[i].get(), PICTURE_BYTES);
      slot.palette = kept.palettes[i];
    }
    // Copies the full size of the slot's array, terminator and all, so the array in the list must
    // be at least that large.
    if (kept.list.named[i]) std::memcpy(slot.name, kept.list.names[i], sizeof slot.name);
    if (kept.list.placed[i]) std::memcpy(slot.directory, kept.list.directories[i], sizeof slot.directory);
    if (kept.cycles_listed && kept.cycles.listed[i]) cycling.slots[i] = kept.cycles.ranges[i];
  }
  if (kept.listed) workspace.current_slot = kept.list.current_slot;
  restore_session_frames();
  return true;
}

void mention_kept_session() {
  KeptSession kept;
  // The comparison needs a filled KeptSession, so it comes last.
  if (keep_exists() && read_kept(kept) && differs_from_workspace(kept)) keep_announce();
}
