// The history of each picture slot, beside UNDO's single snapshot: every
// committed change of a slot's pixels or palette is one step of that slot's
// history; Ctrl+Z goes one step back, Ctrl+Y one forward, and a new step
// after going back drops the steps ahead.  A step keeps only the delta of
// the rectangle that changed; when the steps of all slots together pass the
// memory limit, the oldest go first.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>
#include "history/delta.h"
#include "state/workspace.h"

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
  Delta pixels;         // rect.width 0: the pixels did not change
  Delta palette;        // the 768 palette bytes as one row
  std::shared_ptr<const StepLabels> labels;  // nullptr: the name stayed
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
// The current slot one step back / forward (changes not yet stepped become a
// step first); false when there is no step that way.
bool history_back();
bool history_forward();
// A step of the slot's history that also gives it the name and directory it
// holds now, labels[0] being those it had before.
void history_step_labelled(int slot, const SlotLabel& before);
// The row length the slots are laid out in: the display's width, or in text
// mode that of the graphics mode before it.
int slot_row_length();

// Kept steps as a slot's history (the kept session's, history/history_file.h).
// The slot holds what the steps lead to at `position`; they become its whole
// history, numbered after every step there is.
void history_take(int slot, std::vector<HistoryStep>&& steps, size_t position);
// The kept steps after the slot's last one, the slot holding what the kept
// ones start from; the slot then goes forward through them to `position`.
void history_append(int slot, std::vector<HistoryStep>&& steps, size_t position);
// Takes the steps behind position back out of pixels (PICTURE_BYTES, laid
// out as the steps are) and palette: what the kept steps start from.
void history_rewind(const std::vector<HistoryStep>& steps, size_t position, uint8_t* pixels, Palette& palette);
