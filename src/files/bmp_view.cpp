// The BMP's part of a load: its palette shown at once, and a picture larger
// than the screen shown for scrolling until Enter or Esc takes the part in
// view.
#include "files/bmp.h"
#include "input/input.h"
#include "video/display.h"

void (*bmp_hint_writer)(const char* text, const Palette& palette) = nullptr;

namespace {
// Shows the view until Enter or Esc; every moving key reads the view again.
// The hint goes over the screen only, never into the picture read.
void scroll_view(FileReader& in, BmpView& v, const PictureBuffer& out, const Palette& palette) {
  for (;;) {
    if (out.pixels != screen.work_buffer) {
      load_work(out.pixels);
      if (bmp_hint_writer != nullptr) bmp_hint_writer(BMP_VIEW_HINT, palette);
    }
    present();
    if (!key_waiting()) continue;
    int key = read_key();
    if (key == '\r' || key == 27) return;
    if (key != 0) continue;
    if (move_bmp_view(v, read_key(), out.width, out.height)) read_bmp_view(in, v, out);
  }
}
}  // namespace

void show_bmp(FileReader& in, const PictureBuffer& out, Palette& palette) {
  BmpView v;
  Palette unused;
  if (!read_bmp_header(in, v, unused)) return;
  set_palette(palette);
  if (v.width <= out.width && v.height <= out.height) return;
  scroll_view(in, v, out, palette);
}
