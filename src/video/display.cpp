// Display modes and the work buffer.  The 640-wide modes go through the VBE
// kit in 64 KB banks; 320 x 200 and text mode through the video BIOS.
#include "video/display.h"
#include <cstring>
#include <new>
#include "machine/dos/dos.h"
#include "machine/pc/ports.h"
#include "machine/pc/video.h"

namespace {
void set_geometry(int mode) {
  switch (mode) {
    case MODE_640x400: screen.work_width = 640; screen.work_height = 400; break;
    case MODE_640x480: screen.work_width = 640; screen.work_height = 480; break;
    case MODE_TEXT: screen.work_width = 80; screen.work_height = 25; break;
    default: screen.work_width = 320; screen.work_height = 200; break;
  }
  screen.display_mode = mode;
  screen.clip_left = 0;
  screen.clip_top = 0;
  screen.clip_right = screen.work_width - 1;
  screen.clip_bottom = screen.work_height - 1;
  // Derived from the size set above, so it has to come after the switch: 320 x 200 gives 16000,
  // 640 x 480 gives 76800.
  screen.work_dwords = screen.work_width * screen.work_height / 4;
}

bool vbe_mode(int mode) {
  if (vbe_version() < 0x0102) {
    dos_console_write("No VESA 1.02 present!\n");
    return false;
  }
  return vbe_set_mode(mode);
}

// A new zeroed work buffer.  It is always large enough for the biggest mode,
// so that every buffer the drawing target may be is at least a picture's size.
bool replace_work_area() {
  // The new buffer is obtained before the old one is freed, so a failed allocation still leaves a
  // work area to clear and reuse.
  uint8_t* fresh = new_zeroed_buffer(PICTURE_BYTES);
  if (fresh == nullptr) {
    if (screen.work_area == nullptr) return false;
    std::memset(screen.work_area, 0, PICTURE_BYTES);  // keep the old one, cleared
  } else {
    free_zeroed_buffer(screen.work_area);
    screen.work_area = fresh;
  }
  // Drawing goes back to the work area even if work_buffer was pointing at some other buffer.
  screen.work_buffer = screen.work_area;
  return true;
}
}  // namespace

// Any mode not above MODE_320x200, text included, starts as 320 x 200. Geometry changes only after
// the mode switch succeeds, so a failed VBE switch leaves the old values standing.
bool init_display(int mode) {
  if (mode > MODE_320x200) {
    if (!vbe_mode(mode)) return false;
  } else {
    mode = MODE_320x200;
    bios_set_video_mode(MODE_320x200);
  }
  set_geometry(mode);
  return replace_work_area();
}

bool set_display_mode(int mode) {
  if (mode > MODE_320x200) {
    if (!vbe_mode(mode)) return false;
  } else {
    // Tested before set_geometry overwrites display_mode, which still holds the mode being left.
    if (screen.display_mode > MODE_320x200) vbe_text_mode();
    bios_set_video_mode(mode == MODE_TEXT ? MODE_TEXT : MODE_320x200);
  }
  set_geometry(mode == MODE_TEXT ? MODE_TEXT : mode);
  replace_work_area();
  return true;
}

// Copies work_area, not work_buffer, so drawing redirected to another buffer stays off screen.
// Text mode copies nothing.
void present() {
  const uint8_t* source = screen.work_area;
  if (screen.display_mode == MODE_640x400 || screen.display_mode == MODE_640x480) {
    int total = screen.work_width * screen.work_height;
    for (int bank = 0; bank * 65536 < total; ++bank) {
      // The last bank is usually partial: 640 x 400 is 256000 bytes, three full banks and then
      // 59392.
      int bytes = total - bank * 65536 < 65536 ? total - bank * 65536 : 65536;
      vbe_select_bank(bank);
      std::memcpy(video_window(), source + bank * 65536, static_cast<size_t>(bytes));
    }
  } else if (screen.display_mode == MODE_320x200) {
    std::memcpy(video_window(), source, 64000);
  }
}

void wait_retrace() {
  // Waits out a retrace already in progress, so that the second loop returns at the start of a new
  // one.
  while (port_in(0x3DA) & 0x08) {
  }
  while (!(port_in(0x3DA) & 0x08)) {
  }
}

void set_palette(const Palette& palette) {
  wait_retrace();
  // The DAC advances its index after every three data writes, so one start index serves the whole
  // palette.
  port_out(0x3C8, 0);
  for (uint8_t v : palette.rgb) port_out(0x3C9, v);
}

// Unlike set_palette, this does not wait for retrace; rgb must hold 3 * count bytes.
void write_dac(int first, int count, const uint8_t* rgb) {
  port_out(0x3C8, static_cast<uint8_t>(first));
  for (int i = 0; i < 3 * count; ++i) port_out(0x3C9, rgb[i]);
}

void read_palette(Palette& palette) { bios_read_dac_block(0, 256, palette.rgb); }

void hide_text_cursor() { bios_set_cursor_shape(0x14, 0); }

void shutdown_display() {
  free_zeroed_buffer(screen.work_area);
  // Cleared so that a later replace_work_area cannot reuse the freed buffer.
  screen.work_area = nullptr;
  screen.work_buffer = nullptr;
  if (screen.display_mode == MODE_640x400) {
    vbe_text_mode();
  } else {
    bios_set_video_mode(MODE_TEXT);
  }
  screen.display_mode = MODE_TEXT;
}
