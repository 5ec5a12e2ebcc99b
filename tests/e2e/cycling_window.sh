#!/bin/bash
# Colour cycling in the real window: while four ranges cycle over a picture
# of vertical bands (every row the same), every row of the window shows the
# same colours at every moment (no row is left in an older step), and
# cycling off gives back exactly the window from before.
# usage: cycling_window.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3
python3 "$E2E_DIR/../../bench/cycling_picture.py" "$SESSION_DIR/bands.png" fast

# The picture's rows below the panel (rows 160 ... 479 of 640 x 480 at
# scale 1) all alike in SHOT.
rows_alike() {
  python3 - "$SHOT" "$WINDOW_X" "$WINDOW_Y" <<'PY'
import subprocess, sys
shot, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
raw = subprocess.run(["convert", shot, "-crop", "640x320+%d+%d" % (wx, wy + 160), "-depth", "8", "rgb:-"],
                     capture_output=True, check=True).stdout
rows = [raw[i * 640 * 3:(i + 1) * 640 * 3] for i in range(320)]
odd = [i for i, r in enumerate(rows) if r != rows[0]]
sys.exit("rows %s differ from the first" % odd[:5] if odd else 0)
PY
}

start_xvfb
start_pixorra "$SESSION_DIR" --scale 1 --audio none bands.png
window_origin
sleep 1
# Cycling on and off once first, so that the hints of a first start (which
# go with the first command) are gone from the window taken as "before".
xdotool key c
sleep 0.3
xdotool key c
sleep 0.5
shoot
cp "$SHOT" "$SESSION_DIR/before.png"
xdotool key c
for i in 1 2 3 4 5 6; do
  sleep 0.23
  shoot
  rows_alike || die "while cycling (shot $i)"
done
below_panel() { convert "$1" -crop "640x320+$WINDOW_X+$((WINDOW_Y + 160))" +repage "$2"; }
below_panel "$SHOT" "$SESSION_DIR/now_below.png"
below_panel "$SESSION_DIR/before.png" "$SESSION_DIR/before_below.png"
[ "$(compare -metric AE "$SESSION_DIR/now_below.png" "$SESSION_DIR/before_below.png" null: 2>&1)" != 0 ] ||
  die "the picture's colours did not cycle"
xdotool key c
sleep 0.5
shoot
[ "$(compare -metric AE "$SHOT" "$SESSION_DIR/before.png" null: 2>&1)" = 0 ] ||
  die "cycling off did not give back the window from before"
xdotool key e
wait_exit 10
[ "$PIXORRA_STATUS" = 0 ] || die "E gave status $PIXORRA_STATUS"
echo "cycling in the window: ok"
