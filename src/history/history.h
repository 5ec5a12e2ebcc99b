// The history of each picture slot, beside UNDO's single snapshot: every
// committed change of a slot's pixels or palette is one step of that slot's
// history; Ctrl+Z goes one step back, Ctrl+Y one forward, and a new step
// after going back drops the steps ahead.  A step keeps only the delta of
// the rectangle that changed; when the steps of all slots together pass the
// memory limit, the oldest go first.  Putting frames in, taking them out and
// changing frames other than the current one are steps too (frame_ops).
// Across the display switch every step shows the whole picture it made, in
// the layout of the display at hand.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>
#include "history/delta.h"
#include "state/frames.h"
#include "state/workspace.h"

// A frame put in or taken out keeps its delta from the frame beside it (the
// one before it, or for the first the one after), so that a copy of a frame
// costs nothing; a frame changed in place keeps the delta of the change.
enum class FrameOpKind : uint8_t { changed, inserted, removed };
struct FrameOp {
  FrameOpKind kind = FrameOpKind::changed;
  int index = 0;
  Delta delta;
};

// A slot's name and directory, which a restore of the kept session changes
// along with its pictures.
struct SlotLabel {
  char name[13] = "";
  char directory[1024] = "";
};
// A step's labels: the slot's before it (going back) and after it (going forward).
using StepLabels = std::array<SlotLabel, 2>;

struct HistoryStep {
  uint64_t serial = 0;  // the order of the steps of all slots
  Delta pixels;         // of frame `frame`; rect.width 0: the pixels did not change
  Delta palette;        // the 768 palette bytes as one row
  int frame = 0;        // the current frame before the step
  int frame_after = 0;  // and after it
  std::vector<FrameOp> frame_ops;            // in the order they were made
  std::shared_ptr<const StepLabels> labels;  // nullptr: the name stayed
  size_t bytes() const;
};

// The frame operations being gathered into one step.
struct FrameGroup {
  bool open = false;
  bool structural = false;  // frames went in or out
  int frame_before = 0;
  std::vector<FrameOp> ops;
};

struct SlotHistory {
  FrameBuffer pixels;  // the current frame as the last step left it, PICTURE_BYTES
  const uint8_t* mirrored = nullptr;  // the frame buffer `pixels` is the copy of
  Palette palette{};
  std::deque<HistoryStep> steps;
  size_t position = 0;  // steps[0 .. position) lie behind, the rest ahead
  FrameGroup group;
};

// The keys: Ctrl+Z gives 26; Ctrl+Y gives 25, and so does Ctrl+Shift+Z.
constexpr int KEY_STEP_BACK = 26;
constexpr int KEY_STEP_FORWARD = 25;

constexpr size_t HISTORY_DEFAULT_LIMIT = size_t{64} << 20;

struct History {
  SlotHistory slots[SLOT_COUNT];
  size_t bytes = 0;  // what all steps hold
  size_t limit = HISTORY_DEFAULT_LIMIT;
  uint64_t next_serial = 0;
  int row_length = 640;  // the row length of the slots' layout
  std::unique_ptr<uint8_t[]> scratch;
  std::unique_ptr<uint8_t[]> relaid;  // a delta of the other layout, spread out (made when first needed)
};

extern History history;

// Every slot's history begins afresh with what the slots hold now, the steps
// of all slots kept within limit bytes.  false (and no history) when the
// memory for it cannot be had.  A slot marked in `blank` still holds the
// zeros it was allocated with: its copy, zeros too, is taken as it is, and
// neither is read (start-up's untouched slots cost no memory that way).
bool history_start(size_t limit, const bool* blank = nullptr);
bool history_on();
// A step of the slot's history: what changed since its last step; nothing
// when the slot is unchanged.
void history_step(int slot);
// A step of the current slot's history.
void history_step();
// The display switch is about to fold the slots' frames into the layout of
// a to_width-wide display (from one from_width wide): every slot's changes
// become a step in the old layout first, and the history's copies are
// folded alike.  Its deltas keep the layout they were made in and are moved
// into the slots' layout when they are taken (the fold only moves bytes, so
// an XOR moves with them); what the re-layout then clears is a change of
// its own, to be noted as the frames' other changes are.
void history_relayout(int from_width, int to_width);
// The current slot one step back / forward (changes not yet stepped become a
// step first); false when there is no step that way.
bool history_back();
bool history_forward();
// Frame operations as one step of the slot's history.  history_begin_frames
// first makes the changes not yet stepped a step of their own; then, in the
// order they are made, each frame put in (after it went in), each frame
// taken out (before it goes) and each frame other than the current one
// changed in place (after the change, with its contents before) is noted;
// history_end_frames makes the step, with the current frame's own change
// when no frame went in or out, and the palette's.
void history_begin_frames(int slot);
void history_frame_inserted(int slot, int index);
void history_frame_removing(int slot, int index);
void history_frame_changed(int slot, int index, const uint8_t* before);
// With `before`, the step also gives the slot the name and directory it
// holds now, `before` being those it had (a restore of the kept session),
// and is made even when nothing else changed.
void history_end_frames(int slot, const SlotLabel* before = nullptr);
// Another frame became current without a change (stepping through the
// frames): the history follows it.  Changes not yet stepped must have been
// stepped before it (history_step).
void history_frame_selected(int slot);
// The row length the slots are laid out in: the display's width, or in text
// mode that of the graphics mode before it.
int slot_row_length();

// Kept steps as a slot's history (the kept session's, history/history_file.h).
// The slot holds what the steps lead to at `position`, its frames included;
// they become its whole history, their serials as given (renumber_history).
void history_take(int slot, std::vector<HistoryStep>&& steps, size_t position);
