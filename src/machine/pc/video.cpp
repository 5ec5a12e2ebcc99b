// The video BIOS (mode set, cursor shape, DAC block read), video memory and
// the VBE kit's banked 640-wide modes.
#include "machine/pc/video.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "machine/pc/pc.h"

namespace {
// The DAC contents after a mode set: the 16 text colours, then a grey ramp.
void load_default_dac() {
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      machine.dac[3 * i + c] = i < 16 ? static_cast<uint8_t>(TEXT_COLOURS[i][c] >> 2)
                                      : static_cast<uint8_t>((i - 16) * 63 / 239);
    }
  }
  machine.dac_version++;
}
}  // namespace

void machine_clear_vram() {
  if (!machine.vram_written) return;
  std::memset(machine.vram, 0, sizeof machine.vram);
  machine.vram_written = false;
}

void machine_clear_text() {
  machine.screen_version++;
  std::memset(machine.text_chars, ' ', sizeof machine.text_chars);
  std::memset(machine.text_attrs, 7, sizeof machine.text_attrs);
  machine.text_row = machine.text_column = 0;
}

void bios_set_video_mode(int mode) {
  machine.screen_version++;
  machine.video_mode = mode == 0x13 ? 0x13 : 3;
  machine.bank = 0;
  machine_clear_vram();
  if (machine.video_mode == 3) {
    machine_clear_text();
    machine.text_cursor_hidden = false;
  }
  load_default_dac();
}

void bios_set_cursor_shape(int start_line, int) {
  machine.screen_version++;
  machine.text_cursor_hidden = (start_line & 0x20) != 0 || start_line >= 0x10;
}

void bios_read_dac_block(int first, int count, uint8_t* rgb) {
  for (int i = 0; i < count; ++i) {
    int reg = (first + i) & 0xFF;
    std::memcpy(rgb + 3 * i, machine.dac + 3 * reg, 3);
  }
}

// The caller may write through the window: the screen counts as changed.
uint8_t* video_window() {
  machine.screen_version++;
  machine.vram_written = true;
  int bank = machine.video_mode >= 0x100 ? machine.bank : 0;
  return machine.vram + bank * 65536;
}

int vbe_version() { return machine.vbe_version; }

bool vbe_set_mode(int mode) {
  if (mode != 0x100 && mode != 0x101) return false;
  machine.screen_version++;
  machine.video_mode = mode;
  machine.bank = 0;
  machine_clear_vram();
  load_default_dac();
  return true;
}

void vbe_select_bank(int bank) {
  if (bank < 0 || bank >= VRAM_BYTES / 65536) {
    std::fprintf(stderr, "pixorra: VBE: bank %d out of range\n", bank);
    std::exit(1);
  }
  machine.bank = bank;
}

void vbe_text_mode() { bios_set_video_mode(3); }
