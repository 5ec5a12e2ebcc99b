// The BMP's part of a load: its palette shown at once, and a picture larger
// than the screen shown for scrolling until Enter or Esc takes the part in
// view.  A true-colour picture is shown in the palette of the first view
// while it moves (a new palette at every step would take too long); the part
// taken gets a palette of its own.
#include "files/bmp.h"
#include "input/input.h"
#include "video/display.h"

void (*bmp_hint_writer)(const char* text, const Palette& palette) = nullptr;

namespace {
// Shows the view until Enter or Esc; every moving key reads the view again.
// The hint goes over the screen only, never into the picture read.
void scroll_view(FileReader& in, BmpView& v, const PictureBuffer& out, Palette& palette) {
  for (;;) {
    if (out.pixels != screen.work_buffer) {
      load_work(out.pixels);
      if (bmp_hint_writer != nullptr) bmp_hint_writer(BMP_VIEW_HINT, palette);
    }
    present();
    if (!key_waiting()) continue;
    int key = read_key();
    if (key == '\r' || key == 27) break;
    if (key != 0) continue;
    if (move_bmp_view(v, read_key(), out.width, out.height)) read_bmp_view(in, v, out, palette, true);
  }
  if (v.info.bits > 8) {
    read_bmp_view(in, v, out, palette);
    set_palette(palette);
  }
}
}  // namespace

void show_bmp(FileReader& in, const PictureBuffer& out, Palette& palette) {
  BmpView v{};
  if (read_bmp_info(in, v.info).status == ReadStatus::refused) return;
  set_palette(palette);
  if (v.info.width <= out.width && v.info.height <= out.height) return;
  scroll_view(in, v, out, palette);
}
