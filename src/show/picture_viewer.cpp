// The picture viewer for BMP files, whose view is read again from the file
// at every step.  A true-colour picture is shown in the palette of the first
// view while it moves (a new palette at every step would take too long); the
// part taken gets a palette of its own.
#include "show/picture_viewer.h"
#include "files/formats/bmp.h"
#include "input/input.h"
#include "ui/label.h"
#include "video/display.h"

namespace {
constexpr int SCAN_UP = 72, SCAN_DOWN = 80;

// The wheel moves the view as Up and Down do, a notch a step; true when it
// turned.
bool wheel_moves(BmpView& v, const PictureBuffer& out) {
  poll_mouse();
  const int notches = input.pointer_wheel;
  for (int n = notches; n != 0; n += n > 0 ? -1 : 1) {
    move_bmp_view(v, n > 0 ? SCAN_DOWN : SCAN_UP, out.width, out.height);
  }
  return notches != 0;
}

// Shows the view until Enter or Esc; every moving key or wheel notch reads
// the view again.  The hint goes over the screen only, never into the
// picture read.
void scroll_view(FileReader& in, BmpView& v, const PictureBuffer& out, Palette& palette) {
  for (;;) {
    if (out.pixels != screen.work_buffer) {
      load_work(out.pixels);
      draw_label_in(0, 0, PICTURE_VIEW_HINT, palette);
    }
    present();
    if (wheel_moves(v, out)) read_bmp_view(in, v, out, palette, true);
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

void view_bmp(FileReader& in, const PictureBuffer& out, Palette& palette) {
  BmpView v{};
  if (read_bmp_info(in, v.info).status == ReadStatus::refused) return;
  set_palette(palette);
  if (v.info.width <= out.width && v.info.height <= out.height) return;
  scroll_view(in, v, out, palette);
}

void view_picture(FileReader& in, const PictureReaderRow& row, const PictureBuffer& out, Palette& palette) {
  if (row.read == read_bmp) view_bmp(in, out, palette);
}
}  // namespace

void install_picture_viewer() { picture_viewer = view_picture; }
