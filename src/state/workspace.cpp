// The shared picture data and the editing state.
#include "state/workspace.h"
#include <cmath>
#include "machine/pc/records.h"

PIXORRA_RECORD(program, Workspace, workspace);
PIXORRA_RECORD(program, EditState, edit);

void find_black_white(const Palette& palette) {
  int brightest = -1;
  for (int i = 255; i >= 0; --i) {
    int sum = palette.rgb[3 * i] + palette.rgb[3 * i + 1] + palette.rgb[3 * i + 2];
    if (sum == 0) edit.black_index = static_cast<uint8_t>(i);
    // The lowest index of the brightest colour: >= because the pass runs downward.
    if (sum >= brightest) {
      brightest = sum;
      edit.white_index = static_cast<uint8_t>(i);
    }
  }
}

void build_sine_table() {
  for (int i = 0; i <= 450; ++i) {
    workspace.sine_table[i] = static_cast<int32_t>(std::sin(i * 3.14159265359 / 180) * 65536);
  }
}

void reset_edit_state() {
  edit = EditState{};
  workspace.current_slot = 0;
}
