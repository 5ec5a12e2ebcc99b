// The slots' histories: each keeps a copy of its slot as of the last step,
// so a step is the delta between that copy and the slot, and going back or
// forward applies a delta to both.
#include "history/history.h"
#include <algorithm>
#include <new>
#include "machine/pc/records.h"
#include "state/slot_layout.h"
#include "video/display.h"

PIXORRA_RECORD(program, History, history);

namespace {
// Steps ahead of the position can no longer be reached once a new one is made.
void drop_ahead(SlotHistory& h) {
  while (h.steps.size() > h.position) {
    history.bytes -= h.steps.back().bytes();
    h.steps.pop_back();
  }
}

void drop_oldest(SlotHistory& h) {
  if (h.position == 0) {
    // The oldest step leads to all the others: without it none is reachable.
    drop_ahead(h);
    return;
  }
  history.bytes -= h.steps.front().bytes();
  h.steps.pop_front();
  --h.position;
}

void keep_within_limit() {
  while (history.bytes > history.limit) {
    SlotHistory* oldest = nullptr;
    for (SlotHistory& h : history.slots) {
      if (!h.steps.empty() && (oldest == nullptr || h.steps.front().serial < oldest->steps.front().serial)) {
        oldest = &h;
      }
    }
    if (oldest == nullptr) return;
    drop_oldest(*oldest);
  }
}

// A delta of the slot's pixels recorded in the other layout: spread over a
// whole picture of zeros in its own layout, moved into the slots' layout
// (the fold moves bytes and keeps the rest in place, so an XOR moves with
// them) and XORed in there.
bool apply_relaid(const Delta& delta, uint8_t* const* buffers, int row_length) {
  if (history.relaid == nullptr) {
    history.relaid.reset(new (std::nothrow) uint8_t[PICTURE_BYTES + FOLDED_BYTES]());
    if (history.relaid == nullptr) return false;
  }
  uint8_t* picture = history.relaid.get();
  uint8_t* const target[] = {picture};
  apply_delta(delta, target, 1, history.scratch.get());
  fold_rows(picture, picture + PICTURE_BYTES, row_length);
  for (int b = 0; b < 2; ++b) {
    for (size_t i = 0; i < PICTURE_BYTES; ++i) buffers[b][i] ^= picture[i];
  }
  std::fill_n(picture, PICTURE_BYTES, uint8_t{0});
  return true;
}

// false when the step could not be taken (no memory to move it into the
// slots' layout); nothing has changed then.
bool apply_step(int slot_index, const HistoryStep& step) {
  SlotHistory& h = history.slots[slot_index];
  PictureSlot& slot = workspace.slots[slot_index];
  if (step.pixels.rect.width != 0) {
    uint8_t* const buffers[] = {slot.pixels, h.pixels.get()};
    const int row_length = slot_row_length();
    if (step.pixels.rect.row_length == row_length) {
      apply_delta(step.pixels, buffers, 2, history.scratch.get());
    } else if (!apply_relaid(step.pixels, buffers, row_length)) {
      return false;
    }
  }
  if (step.palette.rect.width != 0) {
    uint8_t* const buffers[] = {slot.palette.rgb, h.palette.rgb};
    apply_delta(step.palette, buffers, 2, history.scratch.get());
  }
  return true;
}

// The slot's changes since its last step, with its pixels seen as rows of
// row_length bytes.
void step_slot(int slot_index, int row_length) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot_index];
  const PictureSlot& slot = workspace.slots[slot_index];
  const DeltaRect pixels = changed_rect(h.pixels.get(), slot.pixels, PICTURE_BYTES, row_length);
  const DeltaRect colours =
      changed_rect(h.palette.rgb, slot.palette.rgb, sizeof slot.palette.rgb, static_cast<int>(sizeof slot.palette.rgb));
  if (pixels.width == 0 && colours.width == 0) return;
  drop_ahead(h);
  HistoryStep step;
  step.serial = history.next_serial++;
  if (pixels.width != 0) {
    step.pixels = make_delta(h.pixels.get(), slot.pixels, pixels, history.scratch.get());
    copy_rect(slot.pixels, h.pixels.get(), pixels);
  }
  if (colours.width != 0) {
    step.palette = make_delta(h.palette.rgb, slot.palette.rgb, colours, history.scratch.get());
    h.palette = slot.palette;
  }
  history.bytes += step.bytes();
  h.steps.push_back(std::move(step));
  h.position = h.steps.size();
  keep_within_limit();
}
}  // namespace

size_t HistoryStep::bytes() const {
  return sizeof(HistoryStep) + pixels.data.capacity() + palette.data.capacity();
}

int slot_row_length() {
  const int w = screen.work_width;
  if (screen.display_mode != MODE_TEXT && w > 0 && PICTURE_BYTES % w == 0) history.row_length = w;
  return history.row_length;
}

bool history_on() { return history.scratch != nullptr; }

bool history_start(size_t limit) {
  const int row_length = slot_row_length();
  history = History{};
  history.row_length = row_length;
  history.limit = limit;
  history.scratch.reset(new (std::nothrow) uint8_t[delta_scratch_bytes(PICTURE_BYTES)]);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    SlotHistory& h = history.slots[i];
    if (workspace.slots[i].pixels != nullptr) h.pixels.reset(new (std::nothrow) uint8_t[PICTURE_BYTES]);
    if (h.pixels == nullptr || history.scratch == nullptr) {
      history = History{};
      return false;
    }
    std::copy_n(workspace.slots[i].pixels, PICTURE_BYTES, h.pixels.get());
    h.palette = workspace.slots[i].palette;
  }
  return true;
}

void history_step(int slot_index) { step_slot(slot_index, slot_row_length()); }

void history_relayout(int from_width, int to_width) {
  if (!history_on()) return;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    step_slot(i, from_width);
    // The scratch area (twice a picture) is free between steps.
    fold_rows(history.slots[i].pixels.get(), history.scratch.get(), to_width);
  }
  history.row_length = to_width;
}

void history_step() { history_step(workspace.current_slot); }

bool history_back() {
  if (!history_on()) return false;
  const int s = workspace.current_slot;
  history_step(s);
  SlotHistory& h = history.slots[s];
  if (h.position == 0 || !apply_step(s, h.steps[h.position - 1])) return false;
  --h.position;
  return true;
}

bool history_forward() {
  if (!history_on()) return false;
  const int s = workspace.current_slot;
  history_step(s);
  SlotHistory& h = history.slots[s];
  if (h.position == h.steps.size() || !apply_step(s, h.steps[h.position])) return false;
  ++h.position;
  return true;
}
