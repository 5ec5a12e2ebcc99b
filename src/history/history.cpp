// The slots' histories: each keeps a copy of its slot as of the last step,
// so a step is the delta between that copy and the slot, and going back or
// forward applies a delta to both.
#include "history/history.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "machine/pc/records.h"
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

// One step back (forward false) or forward over the step.
void apply_step(int slot_index, const HistoryStep& step, bool forward) {
  SlotHistory& h = history.slots[slot_index];
  PictureSlot& slot = workspace.slots[slot_index];
  if (step.labels != nullptr) {
    const SlotLabel& label = (*step.labels)[forward ? 1 : 0];
    std::memcpy(slot.name, label.name, sizeof slot.name);
    std::memcpy(slot.directory, label.directory, sizeof slot.directory);
  }
  if (step.pixels.rect.width != 0) {
    uint8_t* const buffers[] = {slot.pixels, h.pixels.get()};
    apply_delta(step.pixels, buffers, 2, history.scratch.get());
  }
  if (step.palette.rect.width != 0) {
    uint8_t* const buffers[] = {slot.palette.rgb, h.palette.rgb};
    apply_delta(step.palette, buffers, 2, history.scratch.get());
  }
}
}  // namespace

size_t HistoryStep::bytes() const {
  return sizeof(HistoryStep) + pixels.data.capacity() + palette.data.capacity() +
         (labels != nullptr ? sizeof(StepLabels) : 0);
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

namespace {
// The step from the slot's last one to what it holds now; with labels, also
// when only its name changed.
void make_step(int slot_index, std::shared_ptr<const StepLabels> labels) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot_index];
  const PictureSlot& slot = workspace.slots[slot_index];
  const DeltaRect pixels = changed_rect(h.pixels.get(), slot.pixels, PICTURE_BYTES, slot_row_length());
  const DeltaRect colours = changed_rect(h.palette.rgb, slot.palette.rgb, sizeof slot.palette.rgb,
                                         static_cast<int>(sizeof slot.palette.rgb));
  if (pixels.width == 0 && colours.width == 0 && labels == nullptr) return;
  drop_ahead(h);
  HistoryStep step;
  step.serial = history.next_serial++;
  step.labels = std::move(labels);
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

// The kept steps after the slot's steps; the index of the first.
size_t push_steps(SlotHistory& h, std::vector<HistoryStep>&& steps) {
  const size_t first = h.steps.size();
  for (HistoryStep& step : steps) {
    history.next_serial = std::max(history.next_serial, step.serial + 1);
    history.bytes += step.bytes();
    h.steps.push_back(std::move(step));
  }
  return first;
}
}  // namespace

void history_step(int slot_index) { make_step(slot_index, nullptr); }

void history_step_labelled(int slot_index, const SlotLabel& before) {
  const PictureSlot& slot = workspace.slots[slot_index];
  auto labels = std::make_shared<StepLabels>();
  (*labels)[0] = before;
  std::memcpy((*labels)[1].name, slot.name, sizeof slot.name);
  std::memcpy((*labels)[1].directory, slot.directory, sizeof slot.directory);
  make_step(slot_index, std::move(labels));
}

void history_step() { history_step(workspace.current_slot); }

void history_take(int slot_index, std::vector<HistoryStep>&& steps, size_t position) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot_index];
  h.position = 0;
  drop_ahead(h);
  const PictureSlot& slot = workspace.slots[slot_index];
  std::copy_n(slot.pixels, PICTURE_BYTES, h.pixels.get());
  h.palette = slot.palette;
  h.position = std::min(position, steps.size());
  push_steps(h, std::move(steps));
  keep_within_limit();
}

void history_append(int slot_index, std::vector<HistoryStep>&& steps, size_t position) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot_index];
  drop_ahead(h);
  const size_t count = steps.size();
  const size_t first = push_steps(h, std::move(steps));
  for (h.position = first; h.position < first + std::min(position, count); ++h.position) {
    apply_step(slot_index, h.steps[h.position], true);
  }
  keep_within_limit();
}

void history_rewind(const std::vector<HistoryStep>& steps, size_t position, uint8_t* pixels, Palette& palette) {
  if (!history_on()) return;
  uint8_t* colours = palette.rgb;
  for (size_t i = std::min(position, steps.size()); i-- > 0;) {
    if (steps[i].pixels.rect.width != 0) apply_delta(steps[i].pixels, &pixels, 1, history.scratch.get());
    if (steps[i].palette.rect.width != 0) apply_delta(steps[i].palette, &colours, 1, history.scratch.get());
  }
}

bool history_back() {
  if (!history_on()) return false;
  const int s = workspace.current_slot;
  history_step(s);
  SlotHistory& h = history.slots[s];
  if (h.position == 0) return false;
  --h.position;
  apply_step(s, h.steps[h.position], false);
  return true;
}

bool history_forward() {
  if (!history_on()) return false;
  const int s = workspace.current_slot;
  history_step(s);
  SlotHistory& h = history.slots[s];
  if (h.position == h.steps.size()) return false;
  apply_step(s, h.steps[h.position], true);
  ++h.position;
  return true;
}
