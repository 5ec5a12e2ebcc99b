// The picture viewer.  A BMP's view is read again from the file at every
// step; any other picture larger than the display was kept whole by its
// reader, and the view is cut from it.  A true-colour picture is shown in
// the palette of the first view while it moves (a new palette at every step
// would take too long); the part taken gets a palette of its own.
#include "show/picture_viewer.h"
#include "files/formats/bmp.h"
#include "files/picture/canvas.h"
#include "input/input.h"
#include "ui/label.h"
#include "video/display.h"

namespace {
constexpr int SCAN_UP = 72, SCAN_DOWN = 80;

enum class ViewKey { none, moved, done };

// The scrolling view's keys and the wheel: Enter or Esc takes the part in
// view, the arrows, PgUp, PgDn, Home and End move it (an extended key: 0,
// then its scan code), and the wheel moves it as Up and Down do, a notch a
// step.
ViewKey view_key(PictureView& v) {
  poll_mouse();
  const int notches = input.pointer_wheel;
  for (int n = notches; n != 0; n += n > 0 ? -1 : 1) {
    move_view(v, n > 0 ? SCAN_DOWN : SCAN_UP, screen.work_width, screen.work_height);
  }
  if (notches != 0) return ViewKey::moved;
  if (!key_waiting()) return ViewKey::none;
  const int key = read_key();
  if (key == '\r' || key == 27) return ViewKey::done;
  if (key != 0) return ViewKey::none;
  return move_view(v, read_key(), screen.work_width, screen.work_height) ? ViewKey::moved : ViewKey::none;
}

// Shows the picture read (its top-left part) and then the view until Enter
// or Esc; every move (a key or a wheel notch) calls show(view) to put the
// new view on the screen.
// The hint goes over the screen only, never into the picture read.
template <typename Show>
PictureView scroll(PictureView v, const PictureBuffer& out, const Palette& palette, Show show) {
  load_work(out.pixels);
  draw_label_in(0, 0, PICTURE_VIEW_HINT, palette);
  for (;;) {
    present();
    const ViewKey key = view_key(v);
    if (key == ViewKey::done) return v;
    if (key == ViewKey::moved) {
      show(v);
      draw_label_in(0, 0, PICTURE_VIEW_HINT, palette);
    }
  }
}

void view_bmp(FileReader& in, const PictureBuffer& out, Palette& palette) {
  BmpView b{};
  if (read_bmp_info(in, b.info).status == ReadStatus::refused) return;
  set_palette(palette);
  if (b.info.width <= out.width && b.info.height <= out.height) return;
  const PictureView taken = scroll(PictureView{b.info.width, b.info.height}, out, palette, [&](const PictureView& v) {
    b.view_x = v.x;
    b.view_y = v.y;
    read_bmp_view(in, b, out, palette, true);
    load_work(out.pixels);
  });
  if (b.info.bits > 8) {
    b.view_x = taken.x;
    b.view_y = taken.y;
    read_bmp_view(in, b, out, palette);
    set_palette(palette);
  }
}

void view_whole(const PictureBuffer& out, Palette& palette) {
  const WholePicture& whole = *out.whole;
  set_palette(palette);
  const PictureBuffer shown{screen.work_buffer, static_cast<size_t>(screen.work_width) * screen.work_height,
                            screen.work_width, screen.work_height};
  Palette view_palette = palette;
  const PictureView taken = scroll(PictureView{whole.width, whole.height}, out, palette, [&](const PictureView& v) {
    place_whole(whole, shown, v.x, shown_row(v, shown.height), view_palette, true);
  });
  // The part at the top-left was read already.
  if (taken.x == 0 && shown_row(taken, out.height) == 0) return;
  place_whole(whole, out, taken.x, shown_row(taken, out.height), palette, false);
  set_palette(palette);
}

void view_picture(FileReader& in, const PictureReaderRow& row, const PictureBuffer& out, Palette& palette) {
  if (row.read == read_bmp) {
    view_bmp(in, out, palette);
  } else if (out.whole != nullptr && out.whole->held) {
    view_whole(out, palette);
  }
}
}  // namespace

void install_picture_viewer() { picture_viewer = view_picture; }
