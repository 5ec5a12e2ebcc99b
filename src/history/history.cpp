// The slots' histories: each keeps a copy of its slot as of the last step,
// so a step is the delta between that copy and the slot, and going back or
// forward applies a delta to both.
#include "history/history.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "machine/pc/records.h"
#include "state/frames.h"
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

// Each slot's front step has its lowest serial, so comparing the fronts finds the oldest step of
// all. A step larger than the limit by itself is dropped as soon as it is made.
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

// The mirror of the slot's history copies its current frame again.
void mirror_current(int slot_index) {
  SlotHistory& h = history.slots[slot_index];
  const PictureSlot& slot = workspace.slots[slot_index];
  // Compared first: a copy that is the same is not written again.
  if (std::memcmp(slot.pixels, h.pixels.get(), PICTURE_BYTES) != 0) std::copy_n(slot.pixels, PICTURE_BYTES, h.pixels.get());
  h.mirrored = slot.pixels;
  h.palette = slot.palette;
}

void xor_into(const Delta& delta, uint8_t* buffer) {
  uint8_t* const buffers[] = {buffer};
  apply_delta(delta, buffers, 1, history.scratch.get());
}

// A delta of a frame's pixels into a frame laid out for the display at hand.
// One made in the other layout is spread over a picture of zeros in its own
// layout, folded into the slots' layout and XORed in there; false when the
// memory for that cannot be had (nothing has changed then).
bool xor_pixels(const Delta& delta, uint8_t* frame) {
  const int row_length = slot_row_length();
  if (delta.rect.row_length == row_length) {
    xor_into(delta, frame);
    return true;
  }
  if (history.relaid == nullptr) {
    history.relaid.reset(new (std::nothrow) uint8_t[PICTURE_BYTES + FOLDED_BYTES]());
    if (history.relaid == nullptr) return false;
  }
  uint8_t* picture = history.relaid.get();
  xor_into(delta, picture);
  fold_rows(picture, picture + PICTURE_BYTES, row_length);
  for (size_t i = 0; i < PICTURE_BYTES; ++i) frame[i] ^= picture[i];
  std::fill_n(picture, PICTURE_BYTES, uint8_t{0});
  return true;
}

// The frame a frame going in or out is kept against: the one before it, or
// for the first the one after it.  `present` tells whether the frame itself
// is in the strip (else the frame now at `index` is the one after it).
const uint8_t* frame_beside(int slot, int index, bool present) {
  if (index > 0) return frame_pixels(slot, index - 1);
  return frame_pixels(slot, present ? index + 1 : index);
}

FrameOp frame_delta(int slot, FrameOpKind kind, int index) {
  FrameOp op;
  op.kind = kind;
  op.index = index;
  const uint8_t* beside = frame_beside(slot, index, true);
  const uint8_t* frame = frame_pixels(slot, index);
  const DeltaRect rect = changed_rect(beside, frame, PICTURE_BYTES, slot_row_length());
  if (rect.width != 0) op.delta = make_delta(beside, frame, rect, history.scratch.get());
  return op;
}

void put_frame_back(int slot, const FrameOp& op, FrameBuffer buffer) {
  std::copy_n(frame_beside(slot, op.index, false), PICTURE_BYTES, buffer.get());
  if (op.delta.rect.width != 0) xor_pixels(op.delta, buffer.get());
  insert_frame(slot, op.index, std::move(buffer));
}

void take_frame_out(int slot, int index) {
  if (index == current_frame(slot)) select_frame(slot, index + 1 < frame_count(slot) ? index + 1 : index - 1);
  take_frame(slot, index);
}

// One frame operation forward (as made) or back (undone).
void apply_frame_op(int slot, const FrameOp& op, bool forward, std::vector<FrameBuffer>& spare) {
  const bool puts_in = (op.kind == FrameOpKind::inserted) == forward;
  if (op.kind == FrameOpKind::changed) {
    xor_pixels(op.delta, frame_pixels(slot, op.index));
  } else if (puts_in) {
    put_frame_back(slot, op, std::move(spare.back()));
    spare.pop_back();
  } else {
    take_frame_out(slot, op.index);
  }
}

// The buffers the frames a step puts in need, and the one that moves a
// delta of the other layout, all had before anything changes; false when
// the memory is not there.
bool spare_buffers(const HistoryStep& step, bool forward, std::vector<FrameBuffer>& spare) {
  if (history.relaid == nullptr) history.relaid.reset(new (std::nothrow) uint8_t[PICTURE_BYTES + FOLDED_BYTES]());
  if (history.relaid == nullptr) return false;
  const FrameOpKind puts_in = forward ? FrameOpKind::inserted : FrameOpKind::removed;
  for (const FrameOp& op : step.frame_ops) {
    if (op.kind != puts_in) continue;
    spare.push_back(new_frame_buffer());
    if (spare.back() == nullptr) return false;
  }
  return true;
}

bool apply_step(int slot_index, const HistoryStep& step, bool forward) {
  PictureSlot& slot = workspace.slots[slot_index];
  std::vector<FrameBuffer> spare;
  if (!spare_buffers(step, forward, spare)) return false;
  if (step.palette.rect.width != 0) xor_into(step.palette, slot.palette.rgb);
  if (forward) {
    for (const FrameOp& op : step.frame_ops) apply_frame_op(slot_index, op, true, spare);
  }
  if (step.pixels.rect.width != 0) xor_pixels(step.pixels, frame_pixels(slot_index, step.frame));
  if (!forward) {
    for (auto op = step.frame_ops.rbegin(); op != step.frame_ops.rend(); ++op) {
      apply_frame_op(slot_index, *op, false, spare);
    }
  }
  select_frame(slot_index, forward ? step.frame_after : step.frame);
  mirror_current(slot_index);
  if (step.labels != nullptr) {
    const SlotLabel& label = (*step.labels)[forward ? 1 : 0];
    std::memcpy(slot.name, label.name, sizeof slot.name);
    std::memcpy(slot.directory, label.directory, sizeof slot.directory);
  }
  return true;
}

void add_step(SlotHistory& h, HistoryStep step) {
  drop_ahead(h);
  step.serial = history.next_serial++;
  history.bytes += step.bytes();
  h.steps.push_back(std::move(step));
  h.position = h.steps.size();
  keep_within_limit();
}

// The change of the current frame (seen as rows of row_length bytes) and the
// palette since the last step, the mirror brought up to date.
void take_changes(int slot_index, HistoryStep& step, int row_length) {
  SlotHistory& h = history.slots[slot_index];
  const PictureSlot& slot = workspace.slots[slot_index];
  const DeltaRect pixels = changed_rect(h.pixels.get(), slot.pixels, PICTURE_BYTES, row_length);
  const DeltaRect colours =
      changed_rect(h.palette.rgb, slot.palette.rgb, sizeof slot.palette.rgb, static_cast<int>(sizeof slot.palette.rgb));
  if (pixels.width != 0) {
    step.pixels = make_delta(h.pixels.get(), slot.pixels, pixels, history.scratch.get());
    copy_rect(slot.pixels, h.pixels.get(), pixels);
  }
  if (colours.width != 0) {
    step.palette = make_delta(h.palette.rgb, slot.palette.rgb, colours, history.scratch.get());
    h.palette = slot.palette;
  }
}
}  // namespace

size_t HistoryStep::bytes() const {
  size_t n = sizeof(HistoryStep) + pixels.data.capacity() + palette.data.capacity();
  for (const FrameOp& op : frame_ops) n += sizeof op + op.delta.data.capacity();
  return n + (labels != nullptr ? sizeof(StepLabels) : 0);
}

int slot_row_length() {
  const int w = screen.work_width;
  // Only a width that divides the picture into whole rows is taken over; otherwise the last one
  // stays. Older steps still apply after a change, since each rectangle carries its own
  // row_length.
  if (screen.display_mode != MODE_TEXT && w > 0 && PICTURE_BYTES % w == 0) history.row_length = w;
  return history.row_length;
}

bool history_on() { return history.scratch != nullptr; }

bool history_start(size_t limit, const bool* blank) {
  const int row_length = slot_row_length();
  history = History{};
  history.row_length = row_length;
  history.limit = limit;
  history.scratch.reset(new (std::nothrow) uint8_t[delta_scratch_bytes(PICTURE_BYTES)]);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    SlotHistory& h = history.slots[i];
    if (workspace.slots[i].pixels != nullptr) h.pixels = new_frame_buffer();
    if (h.pixels == nullptr || history.scratch == nullptr) {
      history = History{};
      return false;
    }
    if (blank != nullptr && blank[i]) {
      h.mirrored = workspace.slots[i].pixels;
      h.palette = workspace.slots[i].palette;
    } else {
      mirror_current(i);
    }
  }
  return true;
}

namespace {
// A step of the slot's changes, its pixels seen as rows of row_length bytes.
void step_in_layout(int slot_index, int row_length) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot_index];
  if (h.group.open) return;
  if (h.mirrored != workspace.slots[slot_index].pixels) {
    // Another frame became current unannounced: its changes cannot be told.
    mirror_current(slot_index);
    return;
  }
  HistoryStep step;
  step.frame = step.frame_after = current_frame(slot_index);
  take_changes(slot_index, step, row_length);
  if (step.pixels.rect.width == 0 && step.palette.rect.width == 0) return;
  add_step(h, std::move(step));
}
}  // namespace

void history_step(int slot_index) { step_in_layout(slot_index, slot_row_length()); }

void history_relayout(int from_width, int to_width) {
  if (!history_on()) return;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    step_in_layout(i, from_width);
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
  if (h.position == 0 || !apply_step(s, h.steps[h.position - 1], false)) return false;
  --h.position;
  return true;
}

bool history_forward() {
  if (!history_on()) return false;
  const int s = workspace.current_slot;
  history_step(s);
  SlotHistory& h = history.slots[s];
  if (h.position == h.steps.size() || !apply_step(s, h.steps[h.position], true)) return false;
  ++h.position;
  return true;
}

void history_begin_frames(int slot) {
  if (!history_on()) return;
  history_step(slot);
  history.slots[slot].group = FrameGroup{true, false, current_frame(slot), {}};
}

void history_frame_inserted(int slot, int index) {
  FrameGroup& g = history.slots[slot].group;
  if (!history_on() || !g.open) return;
  g.ops.push_back(frame_delta(slot, FrameOpKind::inserted, index));
  g.structural = true;
}

void history_frame_removing(int slot, int index) {
  FrameGroup& g = history.slots[slot].group;
  if (!history_on() || !g.open) return;
  g.ops.push_back(frame_delta(slot, FrameOpKind::removed, index));
  g.structural = true;
}

void history_frame_changed(int slot, int index, const uint8_t* before) {
  FrameGroup& g = history.slots[slot].group;
  if (!history_on() || !g.open) return;
  const uint8_t* frame = frame_pixels(slot, index);
  const DeltaRect rect = changed_rect(before, frame, PICTURE_BYTES, slot_row_length());
  if (rect.width == 0) return;
  FrameOp op;
  op.index = index;
  op.delta = make_delta(before, frame, rect, history.scratch.get());
  g.ops.push_back(std::move(op));
}

void history_end_frames(int slot, const SlotLabel* before) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot];
  FrameGroup g = std::move(h.group);
  h.group = FrameGroup{};
  if (!g.open) return;
  HistoryStep step;
  step.frame = g.frame_before;
  step.frame_after = current_frame(slot);
  step.frame_ops = std::move(g.ops);
  if (g.structural) {
    // The current frame may be another one now: its contents are in the ops.
    std::copy_n(workspace.slots[slot].pixels, PICTURE_BYTES, h.pixels.get());
    h.mirrored = workspace.slots[slot].pixels;
  }
  take_changes(slot, step, slot_row_length());
  if (before != nullptr) {
    const PictureSlot& s = workspace.slots[slot];
    auto labels = std::make_shared<StepLabels>();
    (*labels)[0] = *before;
    std::memcpy((*labels)[1].name, s.name, sizeof s.name);
    std::memcpy((*labels)[1].directory, s.directory, sizeof s.directory);
    step.labels = std::move(labels);
  }
  if (step.pixels.rect.width == 0 && step.palette.rect.width == 0 && step.frame_ops.empty() && before == nullptr) {
    return;
  }
  add_step(h, std::move(step));
}

void history_frame_selected(int slot) {
  if (history_on()) mirror_current(slot);
}

void history_take(int slot, std::vector<HistoryStep>&& steps, size_t position) {
  if (!history_on()) return;
  SlotHistory& h = history.slots[slot];
  h.position = 0;
  drop_ahead(h);
  h.group = FrameGroup{};
  mirror_current(slot);
  for (HistoryStep& step : steps) {
    history.next_serial = std::max(history.next_serial, step.serial + 1);
    history.bytes += step.bytes();
    h.steps.push_back(std::move(step));
  }
  h.position = std::min(position, h.steps.size());
  keep_within_limit();
}
