// The kept frames: the list as lines of words, the frames as FLC files
// through the program's own FLC writer and reader (which trusts nothing in
// them).
#include "app/session/session_frames.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>
#include "app/session/session_lines.h"
#include "files/animations/animation_frames.h"
#include "files/picture/relayout.h"
#include "machine/host/keep.h"
#include "video/screen.h"

namespace {
// Keeps the frames of each slot and brings them back. write_session_frames writes the list of
// counts, current frames and delays, then an FLC file for each slot with more than one frame.
// read_kept_frames reads both into a KeptFrames without changing the workspace, and
// restore_kept_frames moves the frames from there into the slots. The list decides what is looked
// for: an FLC file is opened only for a slot listed with two or more frames, and must agree with
// the listed count.
constexpr char HEADING[] = "PIXORRA FRAMES 1";
constexpr size_t MOST_LINE = 200;
constexpr long MOST_LIST_BYTES = 4096;

void parse_line(const std::string& line, SessionFrames& f) {
  std::istringstream in(line);
  std::string keyword, slot, count, current, delay;
  in >> keyword >> slot >> count >> current >> delay;
  long s = 0, c = 0, k = 0, d = 0;
  // The order matters: the count is checked first because it is the upper bound for the current
  // frame. The text counts slots and frames from 1, the arrays from 0, so slot 2 with 5 frames,
  // the third current, is stored at index 1 with current 2.
  if (keyword != "FRAMES" || !session_number(slot, 1, SLOT_COUNT, s) || !session_number(count, 1, MAX_FRAMES, c) ||
      !session_number(current, 1, c, k) || !session_number(delay, 1, MAX_FRAME_DELAY_MS, d)) {
    return;
  }
  const int i = static_cast<int>(s - 1);
  f.listed[i] = true;
  f.count[i] = static_cast<int>(c);
  f.current[i] = static_cast<int>(k - 1);
  f.delay_ms[i] = static_cast<int>(d);
}

bool write_frames_of(int slot, int row_length) {
  DosFile* file = keep_create(frames_file(slot).c_str());
  if (file == nullptr) return false;
  const int count = frame_count(slot);
  // Only pointers are gathered; the pixels stay with the slot and must remain in place until
  // write_flc returns.
  std::vector<const uint8_t*> frames(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) frames[static_cast<size_t>(i)] = frame_pixels(slot, i);
  const AnimationImage image{frames.data(), count, row_length, PICTURE_BYTES / row_length, strip_of(slot).delay_ms};
  ByteOutput out;
  out.file = file;
  const bool written = write_flc(out, image, workspace.slots[slot].palette);
  return keep_close(file, written);
}

bool read_list(const std::string& folder, SessionFrames& f) {
  long length = 0;
  DosFile* file = keep_open(folder, FRAMES_LIST_FILE, &length);
  if (file == nullptr) return false;
  std::string text(static_cast<size_t>(std::clamp(length, 0L, MOST_LIST_BYTES)), '\0');
  text.resize(dos_read(text.data(), 1, text.size(), file));
  dos_close(file);
  return parse_session_frames(text.data(), text.size(), f);
}

// The slot's kept frames, laid out for the display; false when they are
// not all there.
bool read_frames_of(const std::string& folder, int slot, int count, ReadFrames& read) {
  long length = 0;
  DosFile* file = keep_open(folder, frames_file(slot).c_str(), &length);
  if (file == nullptr) return false;
  const DataFile found{file, 0, static_cast<int32_t>(std::min<long>(length, INT32_MAX))};
  Animation* a = open_animation_from(make_reader(found));
  if (a == nullptr) return false;
  const int width = a->width;
  // The width is tested before it divides. A width of 640 needs a height of 480 and 320 needs 960;
  // other shapes pass too if they make up PICTURE_BYTES exactly, and the frame count must be the
  // listed one.
  bool whole = width > 0 && PICTURE_BYTES % width == 0 && a->height == PICTURE_BYTES / width && a->frames == count;
  if (whole) {
    const FrameGeometry g{width, a->height};
    // The header's count was checked above; this checks the frames really read.
    whole = read_flic_frames(*a, g, read).status == ReadStatus::read && static_cast<int>(read.frames.size()) == count;
  }
  close_animation(a);
  if (!whole) return false;
  // The session may have been kept under the other row length, so each frame is rearranged for the
  // present display.
  if (needs_relayout(width, screen.work_width)) {
    for (FrameBuffer& f : read.frames) relayout_picture(f.get(), screen.work_width);
  }
  return true;
}
}  // namespace

std::string frames_file(int slot) { return "slot" + std::to_string(slot + 1) + ".flc"; }

std::string format_session_frames() {
  std::string text = std::string(HEADING) + "\n";
  for (int i = 0; i < SLOT_COUNT; ++i) {
    char line[MOST_LINE];
    std::snprintf(line, sizeof line, "FRAMES %d %d %d %d\n", i + 1, frame_count(i), current_frame(i) + 1,
                  strip_of(i).delay_ms);
    text += line;
  }
  return text;
}

bool parse_session_frames(const char* text, size_t n, SessionFrames& f) {
  // Cleared first, so that a slot without a usable line comes out as not listed.
  f = SessionFrames{};
  return each_session_line(text, n, HEADING, MOST_LINE, [&](const std::string& line) { parse_line(line, f); });
}

bool write_session_frames(int row_length) {
  DosFile* file = keep_create(FRAMES_LIST_FILE);
  if (file == nullptr) return false;
  const std::string text = format_session_frames();
  if (!keep_close(file, write_bytes(file, text.data(), text.size()))) return false;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    // A slot with a single frame gets no FLC file, only its line in the list.
    if (frame_count(i) > 1 && !write_frames_of(i, row_length)) return false;
  }
  return true;
}

// The result tells only whether the list was read. A slot whose frames cannot be read keeps
// whole[i] false, and the caller has to look at that.
bool read_kept_frames(const std::string& folder, KeptFrames& kept) {
  if (!read_list(folder, kept.list)) return false;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    // Fresh for each slot, so frames from a failed read are dropped and never mix with the next
    // slot's.
    ReadFrames read;
    if (!kept.list.listed[i] || kept.list.count[i] < 2 || !read_frames_of(folder, i, kept.list.count[i], read))
      continue;
    kept.whole[i] = true;
    kept.frames[i] = std::move(read.frames);
  }
  return true;
}

void restore_kept_frames(KeptFrames& kept) {
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (!kept.list.listed[i]) continue;
    // Done before whole[i] is tested, so a listed slot whose frames were not read, or that had
    // only one, ends with its current frame and the kept delay.
    drop_other_frames(i);
    strip_of(i).delay_ms = kept.list.delay_ms[i];
    if (!kept.whole[i]) continue;
    // The current frame stays the one the slot holds; the others go in round it.
    const int k = kept.list.current[i];
    // Going upward puts each frame at its final index: with 4 frames and k = 2, frames 0 and 1 go
    // in before the one held, which so arrives at 2, and frame 3 follows it. The frames are moved
    // out, so kept cannot be restored a second time.
    for (int j = 0; j < kept.list.count[i]; ++j) {
      if (j != k) insert_frame(i, j, std::move(kept.frames[i][static_cast<size_t>(j)]));
    }
  }
}

// Compares counts and current frames only, neither pixels nor delays. Without a readable list
// there is nothing to differ from, hence false.
bool kept_frames_differ(const std::string& folder) {
  SessionFrames kept;
  if (!read_list(folder, kept)) return false;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (kept.listed[i] && (kept.count[i] != frame_count(i) || kept.current[i] != current_frame(i))) return true;
  }
  return false;
}
