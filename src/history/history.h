// The history of each picture slot, beside UNDO's single snapshot: every
// committed change of a slot's pixels or palette is one step of that slot's
// history; Ctrl+Z goes one step back, Ctrl+Y one forward, and a new step
// after going back drops the steps ahead.  A step keeps only the delta of
// the rectangle that changed; when the steps of all slots together pass the
// memory limit, the oldest go first.  Across the display switch every step
// shows the whole picture it made, in the layout of the display at hand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include "history/delta.h"
#include "state/workspace.h"

struct HistoryStep {
  uint64_t serial = 0;  // the order of the steps of all slots
  Delta pixels;         // rect.width 0: the pixels did not change
  Delta palette;        // the 768 palette bytes as one row
  size_t bytes() const;
};

struct SlotHistory {
  std::unique_ptr<uint8_t[]> pixels;  // the slot as its last step left it, PICTURE_BYTES
  Palette palette{};
  std::deque<HistoryStep> steps;
  size_t position = 0;  // steps[0 .. position) lie behind, the rest ahead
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
  std::unique_ptr<uint8_t[]> relaid;  // a step of the other layout, spread out (made when first needed)
};

extern History history;

// Every slot's history begins afresh with what the slots hold now, the steps
// of all slots kept within limit bytes.  false (and no history) when the
// memory for it cannot be had.
bool history_start(size_t limit);
bool history_on();
// A step of the slot's history: what changed since its last step; nothing
// when the slot is unchanged.
void history_step(int slot);
// A step of the current slot's history.
void history_step();
// The display switch is about to fold the slots into the layout of a
// to_width-wide display (from one from_width wide): every slot's changes
// become a step in the old layout first, and the history's copies are
// folded alike (its steps keep the layout they were made in and are moved
// into the slots' layout when they are taken).  What the fold clears after
// that is a step of its own, made by the next history_step.
void history_relayout(int from_width, int to_width);
// The current slot one step back / forward (changes not yet stepped become a
// step first); false when there is no step that way.
bool history_back();
bool history_forward();
// The row length the slots are laid out in: the display's width, or in text
// mode that of the graphics mode before it.
int slot_row_length();
