// Fuzz target: any bytes as the kept session's history file; what it reads
// is applied to a picture and a palette, as a restore would.
#include <cstdint>
#include <cstring>
#include <vector>
#include "history/history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeptHistory kept;
  if (!parse_history(data, size, kept)) return 0;
  static std::vector<uint8_t> pixels(PICTURE_BYTES), palette(768), scratch(delta_scratch_bytes(PICTURE_BYTES));
  for (const KeptSlotHistory& slot : kept.slots) {
    if (slot.position > slot.steps.size()) __builtin_trap();
    for (const HistoryStep& step : slot.steps) {
      uint8_t* picture = pixels.data();
      uint8_t* colours = palette.data();
      if (step.pixels.rect.width != 0) apply_delta(step.pixels, &picture, 1, scratch.data());
      if (step.palette.rect.width != 0) apply_delta(step.palette, &colours, 1, scratch.data());
      if (step.labels != nullptr &&
          (std::strlen((*step.labels)[1].name) >= 13 || std::strlen((*step.labels)[1].directory) >= 1024)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
