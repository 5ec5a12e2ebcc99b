// The move instructions of a compiled sprite: each row of the object is
// taken four pixels at a time, and the opaque pixels of a group become the
// fewest BYTE, WORD and DWORD stores of immediate values.
#include <cstdint>
#include "export/asm_sprites.h"
#include "state/workspace.h"

namespace {
// One store of a group: size bytes (0: none) at byte at of the group.
struct GroupStore {
  uint8_t size;
  uint8_t at;
};

// The stores of a group by its opaque pixels: bit i stands for p(i).
const GroupStore GROUP_STORES[16][2] = {
    {{0, 0}, {0, 0}},  // . . . .
    {{1, 0}, {0, 0}},  // X . . .
    {{1, 1}, {0, 0}},  // . X . .
    {{2, 0}, {0, 0}},  // X X . .
    {{1, 2}, {0, 0}},  // . . X .
    {{1, 0}, {1, 2}},  // X . X .
    {{2, 1}, {0, 0}},  // . X X .
    {{2, 0}, {1, 2}},  // X X X .
    {{1, 3}, {0, 0}},  // . . . X
    {{1, 0}, {1, 3}},  // X . . X
    {{1, 1}, {1, 3}},  // . X . X
    {{2, 0}, {1, 3}},  // X X . X
    {{2, 2}, {0, 0}},  // . . X X
    {{1, 0}, {2, 2}},  // X . X X
    {{1, 1}, {2, 2}},  // . X X X
    {{4, 0}, {0, 0}},  // X X X X
};

// The pixel at (x, y) of the work buffer; nothing outside it is read.
uint8_t work_pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= screen.work_width || y >= screen.work_height) return 0;
  return screen.work_buffer[static_cast<size_t>(y) * static_cast<size_t>(screen.work_width) +
                            static_cast<size_t>(x)];
}

// One store: the pixel at the highest address comes first in the constant.
void write_store(AsmOutput& out, const GroupStore& store, int q, const uint8_t* p) {
  const int o = q + store.at;
  const uint8_t* v = p + store.at;
  switch (store.size) {
    case 1:
      asm_print(out, "\tmov BYTE PTR %i[edi], 0x%X\n", o, v[0]);
      break;
    case 2:
      asm_print(out, "\tmov WORD PTR %i[edi], 0x%02X%02X\n", o, v[1], v[0]);
      break;
    case 4:
      asm_print(out, "\tmov DWORD PTR %i[edi], 0x%02X%02X%02X%02X\n", o, v[3], v[2], v[1], v[0]);
      break;
    default:
      break;
  }
}
}  // namespace

void write_sprite_moves(AsmOutput& out, int x1, int y1, int w, int h) {
  for (int y = y1; y < y1 + h; ++y) {
    for (int x = x1; x < x1 + w; x += 4) {
      uint8_t p[4];
      unsigned opaque = 0;
      for (int i = 0; i < 4; ++i) {
        p[i] = x + i < x1 + w ? work_pixel(x + i, y) : 0;
        if (p[i] != 0) opaque |= 1u << i;
      }
      const int q = (y - y1) * screen.work_width + (x - x1);
      for (const GroupStore& store : GROUP_STORES[opaque]) write_store(out, store, q, p);
    }
  }
}
