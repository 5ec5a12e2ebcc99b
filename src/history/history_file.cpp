// Writing the histories and reading them back.  The reader trusts nothing:
// every rectangle must lie inside its picture, every length fit both its
// rectangle and what is left of the data, before anything is allocated.
#include "history/history_file.h"
#include <algorithm>
#include <cstring>
#include <string_view>
#include "state/frames.h"

namespace {
// Turns the undo history of every slot into a byte stream and back, with Out and In as mirror
// images: a field added to one must be added at the same place in the other. Both latch the first
// failure in ok, so callers can run several calls and test once. parse_history builds a
// KeptHistory from the bytes, renumber_history fits its serials to the running history, and
// history_fits_frames walks a slot's steps against a frame count, which the reading alone cannot
// check. Both of these rely on ranges the reader has enforced.
constexpr std::string_view MAGIC = "PIXORRA HISTORY 3\n";
constexpr int PALETTE_BYTES = 768;
constexpr uint64_t MOST_SERIAL = uint64_t{1} << 62;  // room to renumber without overflow
constexpr uint8_t HAS_LABELS = 1;

struct Out {
  DosFile* file;
  bool ok = true;
  void bytes(const void* data, size_t n) {
    // After one short write nothing more goes out, so ok at the end speaks for the whole file.
    if (ok && n > 0) ok = dos_write(data, 1, n, file) == n;
  }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u32(uint32_t v) {
    // Shifting puts the low byte first whatever the host's byte order: 0x12345678 goes out as 78
    // 56 34 12.
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    bytes(b, 4);
  }
  void u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
  }
  // A pixel delta says the row length it was made in (a step made before a
  // switch of the display keeps the other layout).
  void pixel_delta(const Delta& d) {
    // An empty delta gets row length 0 whatever its rect holds, which the reader takes as no
    // change.
    u32(static_cast<uint32_t>(d.rect.width != 0 ? d.rect.row_length : 0));
    delta(d);
  }
  void delta(const Delta& d) {
    u32(static_cast<uint32_t>(d.rect.x));
    u32(static_cast<uint32_t>(d.rect.y));
    u32(static_cast<uint32_t>(d.rect.width));
    u32(static_cast<uint32_t>(d.rect.height));
    u8(d.packed ? 1 : 0);
    u32(static_cast<uint32_t>(d.data.size()));
    bytes(d.data.data(), d.data.size());
  }
  void step(const HistoryStep& s) {
    u64(s.serial);
    // The labels come last in a step, so this flag must go ahead of them to tell the reader
    // whether to expect any.
    u8(s.labels != nullptr ? HAS_LABELS : 0);
    u32(static_cast<uint32_t>(s.frame));
    u32(static_cast<uint32_t>(s.frame_after));
    pixel_delta(s.pixels);
    delta(s.palette);
    u32(static_cast<uint32_t>(s.frame_ops.size()));
    for (const FrameOp& op : s.frame_ops) {
      u8(static_cast<uint8_t>(op.kind));
      u32(static_cast<uint32_t>(op.index));
      pixel_delta(op.delta);
    }
    if (s.labels == nullptr) return;
    for (const SlotLabel& label : *s.labels) {
      bytes(label.name, sizeof label.name);
      bytes(label.directory, sizeof label.directory);
    }
  }
};

struct In {
  const uint8_t* p;
  size_t left;
  bool ok = true;
  const uint8_t* take(size_t n) {
    // Comparing n with what is left, before p moves, keeps the pointer inside the data even for a
    // huge n. Once ok is false each later take fails too, and the integer readers give 0.
    if (!ok || n > left) {
      ok = false;
      return nullptr;
    }
    const uint8_t* at = p;
    p += n;
    left -= n;
    return at;
  }
  uint32_t u32() {
    const uint8_t* b = take(4);
    return b == nullptr ? 0 : uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  uint64_t u64() {
    // The low half is read in a statement of its own because the operands of | have no fixed order
    // of evaluation.
    const uint64_t low = u32();
    return low | uint64_t{u32()} << 32;
  }
  uint8_t u8() {
    const uint8_t* b = take(1);
    return b == nullptr ? 0 : *b;
  }
};

// A delta over rows of row_length bytes, `rows` of them; false when it does
// not fit them.
bool read_delta(In& in, int row_length, int rows, Delta& d) {
  const uint32_t x = in.u32(), y = in.u32(), width = in.u32(), height = in.u32();
  const uint8_t packed = in.u8();
  const uint32_t length = in.u32();
  if (!in.ok || packed > 1) return false;
  // An empty delta must be empty in every respect except x and y, which are not looked at; d stays
  // as the caller passed it.
  if (width == 0) return height == 0 && length == 0 && packed == 0;
  // Testing x first keeps row_length - x from wrapping, and x + width is never formed, as it could
  // overflow. In a row of 320 with x 300, a width of 20 passes and 21 fails.
  if (x >= uint32_t(row_length) || width > uint32_t(row_length) - x || y >= uint32_t(rows) || height == 0 ||
      height > uint32_t(rows) - y) {
    return false;
  }
  const uint64_t bytes = uint64_t{width} * height;
  // Packed data must be shorter than the rectangle, raw data exactly its size: for 10 by 4, a
  // packed length of 1 to 39 or a raw length of 40.
  if (packed ? (length == 0 || length >= bytes) : length != bytes) return false;
  const uint8_t* data = in.take(length);
  if (data == nullptr) return false;
  d.rect = DeltaRect{row_length, int(x), int(y), int(width), int(height)};
  d.packed = packed == 1;
  d.data.assign(data, data + length);
  return true;
}

bool read_label(In& in, SlotLabel& label) {
  const uint8_t* name = in.take(sizeof label.name);
  const uint8_t* directory = in.take(sizeof label.directory);
  if (name == nullptr || directory == nullptr) return false;
  std::memcpy(label.name, name, sizeof label.name);
  std::memcpy(label.directory, directory, sizeof label.directory);
  // Both arrays come whole from the file, so a terminator must be found inside each before they
  // can be used as C strings.
  return std::memchr(label.name, 0, sizeof label.name) != nullptr &&
         std::memchr(label.directory, 0, sizeof label.directory) != nullptr;
}

// A pixel delta, in the row length it names (320 or 640; 0 for no change).
bool read_pixel_delta(In& in, Delta& d) {
  const uint32_t row_length = in.u32();
  if (!in.ok || (row_length != 0 && row_length != 320 && row_length != 640)) return false;
  // Row length 0 stands in as a picture of one byte, which avoids dividing by zero; the test after
  // read_delta then refuses a delta that still claims a change.
  const int rows = row_length == 0 ? 1 : PICTURE_BYTES / static_cast<int>(row_length);
  return read_delta(in, row_length == 0 ? 1 : static_cast<int>(row_length), rows, d) &&
         (row_length != 0 || d.rect.width == 0);
}

bool read_frame_ops(In& in, std::vector<FrameOp>& ops) {
  const uint32_t count = in.u32();
  // The count is not used to reserve memory: a false one merely runs the data out, and the loop
  // ends there.
  for (uint32_t i = 0; in.ok && i < count; ++i) {
    FrameOp op;
    const uint8_t kind = in.u8();
    const uint32_t index = in.u32();
    // The range is checked before the cast to FrameOpKind. Whether the strip really has a frame at
    // this index depends on the steps around it, so that is left to history_fits_frames.
    if (!in.ok || kind > static_cast<uint8_t>(FrameOpKind::removed) || index >= uint32_t(MAX_FRAMES)) return false;
    op.kind = static_cast<FrameOpKind>(kind);
    op.index = static_cast<int>(index);
    if (!read_pixel_delta(in, op.delta)) return false;
    ops.push_back(std::move(op));
  }
  return in.ok;
}

bool read_step(In& in, HistoryStep& step) {
  step.serial = in.u64();
  const uint8_t flags = in.u8();
  const uint32_t frame = in.u32(), frame_after = in.u32();
  // The serial limit keeps the sum in renumber_history from overflowing, and an unknown flag bit
  // is refused because its data could not be skipped.
  if (!in.ok || step.serial >= MOST_SERIAL || (flags & ~HAS_LABELS) != 0 || frame >= uint32_t(MAX_FRAMES) ||
      frame_after >= uint32_t(MAX_FRAMES)) {
    return false;
  }
  step.frame = static_cast<int>(frame);
  step.frame_after = static_cast<int>(frame_after);
  // These run in the order Out::step writes them. The palette is read as a single row of 768
  // bytes.
  if (!read_pixel_delta(in, step.pixels) || !read_delta(in, PALETTE_BYTES, 1, step.palette) ||
      !read_frame_ops(in, step.frame_ops)) {
    return false;
  }
  if ((flags & HAS_LABELS) == 0) return true;
  auto labels = std::make_shared<StepLabels>();
  if (!read_label(in, (*labels)[0]) || !read_label(in, (*labels)[1])) return false;
  step.labels = std::move(labels);
  return true;
}

bool read_slot(In& in, KeptSlotHistory& slot) {
  slot.state = in.u64();
  const uint32_t count = in.u32();
  const uint32_t position = in.u32();
  // A position equal to count is valid and means that no steps lie ahead.
  if (!in.ok || position > count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    HistoryStep step;
    if (!read_step(in, step)) return false;
    slot.steps.push_back(std::move(step));
  }
  slot.position = position;
  return true;
}
}  // namespace

bool write_history(DosFile* file, const uint64_t states[SLOT_COUNT]) {
  Out out{file};
  out.bytes(MAGIC.data(), MAGIC.size());
  const int row_length = slot_row_length();
  out.u32(static_cast<uint32_t>(row_length));
  out.u32(SLOT_COUNT);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const SlotHistory& h = history.slots[i];
    const PictureSlot& slot = workspace.slots[i];
    // What the slot holds beyond its last step becomes a step of the file
    // (unless its frames are being changed, or another frame became current
    // unannounced: then what changed cannot be told, as history_step finds).
    HistoryStep pending;
    if (history_on() && !h.group.open && h.mirrored == slot.pixels) {
      const DeltaRect pixels = changed_rect(h.pixels.get(), slot.pixels, PICTURE_BYTES, row_length);
      // The palette is compared as one row, so its change is a single span of bytes, matching how
      // read_step reads it.
      const DeltaRect colours = changed_rect(h.palette.rgb, slot.palette.rgb, PALETTE_BYTES, PALETTE_BYTES);
      if (pixels.width != 0) pending.pixels = make_delta(h.pixels.get(), slot.pixels, pixels, history.scratch.get());
      if (colours.width != 0) {
        pending.palette = make_delta(h.palette.rgb, slot.palette.rgb, colours, history.scratch.get());
      }
      // The serial is borrowed without advancing next_serial, as the running history must not
      // change here.
      pending.serial = history.next_serial;
      pending.frame = pending.frame_after = current_frame(i);
    }
    const bool has_pending = pending.pixels.rect.width != 0 || pending.palette.rect.width != 0;
    // A change after going back drops the steps ahead, as it will in the history.
    const size_t count = has_pending ? h.position : h.steps.size();
    out.u64(states[i]);
    // With 5 steps and position 3, a pending change gives 3 + 1 = 4 steps at position 4; without
    // one, all 5 go out at position 3.
    out.u32(static_cast<uint32_t>(count + (has_pending ? 1 : 0)));
    out.u32(static_cast<uint32_t>(has_pending ? h.position + 1 : h.position));
    for (size_t k = 0; k < count; ++k) out.step(h.steps[k]);
    if (has_pending) out.step(pending);
  }
  return out.ok;
}

bool parse_history(const uint8_t* data, size_t n, KeptHistory& out) {
  out = KeptHistory{};
  In in{data, n};
  const uint8_t* magic = in.take(MAGIC.size());
  if (magic == nullptr || std::memcmp(magic, MAGIC.data(), MAGIC.size()) != 0) return false;
  const uint32_t row_length = in.u32();
  // A read past the end gives 0, which neither test accepts, so ok needs no check of its own here.
  if (in.u32() != SLOT_COUNT || (row_length != 320 && row_length != 640)) return false;
  KeptHistory kept;
  kept.row_length = static_cast<int>(row_length);
  for (KeptSlotHistory& slot : kept.slots) {
    if (!read_slot(in, slot)) return false;
  }
  // Bytes left over after the last slot make the file invalid too. Only after this test does
  // anything reach out.
  if (!in.ok || in.left != 0) return false;
  out = std::move(kept);
  return true;
}

void renumber_history(KeptHistory& kept) {
  // One lowest serial is taken over all slots, so the order between slots survives. Serials 40, 42
  // and 45 with next_serial 100 become 100, 102 and 105; next_serial itself is not moved.
  uint64_t first = MOST_SERIAL;
  for (const KeptSlotHistory& slot : kept.slots) {
    for (const HistoryStep& step : slot.steps) first = std::min(first, step.serial);
  }
  for (KeptSlotHistory& slot : kept.slots) {
    for (HistoryStep& step : slot.steps) step.serial = step.serial - first + history.next_serial;
  }
}

namespace {
// A strip's frame count as a step goes over it (apply_step's order); false
// when the step names a frame the strip does not have at that moment, or
// would take out its last frame.
bool frame_op_fits(const FrameOp& op, bool forward, int& count) {
  if (op.kind == FrameOpKind::changed) return op.index < count;
  // Inserting forward and removing backward both add a frame. Adding may use the index just past
  // the end, so with 3 frames index 3 is allowed here but not for a removal.
  if ((op.kind == FrameOpKind::inserted) == forward) {
    if (op.index > count || count >= MAX_FRAMES) return false;
    ++count;
    return true;
  }
  if (op.index >= count || count < 2) return false;
  --count;
  return true;
}

// Carries count from one step to the next. Backward, the frames are first checked against the
// strip as the step left it, then the operations are undone last to first, as each index holds
// only for the strip at its moment.
bool step_fits(const HistoryStep& step, bool forward, int& count) {
  if (forward) {
    for (const FrameOp& op : step.frame_ops) {
      if (!frame_op_fits(op, true, count)) return false;
    }
    return step.frame < count && step.frame_after < count;
  }
  if (step.frame >= count || step.frame_after >= count) return false;
  for (auto op = step.frame_ops.rbegin(); op != step.frame_ops.rend(); ++op) {
    if (!frame_op_fits(*op, false, count)) return false;
  }
  return step.frame < count;
}
}  // namespace

bool history_fits_frames(const KeptSlotHistory& slot, int frames) {
  int count = frames;
  // From position 3 this visits steps 2, 1 and 0. The forward walk starts again from frames, since
  // both set out from the same strip.
  for (size_t i = slot.position; i-- > 0;) {
    if (!step_fits(slot.steps[i], false, count)) return false;
  }
  count = frames;
  for (size_t i = slot.position; i < slot.steps.size(); ++i) {
    if (!step_fits(slot.steps[i], true, count)) return false;
  }
  return true;
}
