#!/bin/bash
# The history and the kept pictures in the real window under Xvfb: Ctrl+Z,
# Ctrl+Y and Ctrl+Shift+Z step CLEAR PIC back and forward; SIGTERM keeps the
# pictures before the program ends by it; --restore shows them again;
# closing the window, SIGHUP and SIGINT keep them as well.
# usage: session_window.sh PIXORRA BUILD_DIR
PIXORRA="$(realpath "$1")"
. "$(dirname "$0")/xvfb-session.bash"
require_tools Xvfb xdotool xdpyinfo xwininfo import convert python3
PIXFILE="$(dirname "$(realpath "$0")")/../scenario/pixfile.py"
KEPT="$SESSION_DIR/state/pixorra/session"

# The quadrant picture of window.sh (colours 1-4) and an icon file with its palette.
/usr/bin/python3 - "$SESSION_DIR" <<'EOF'
import struct, sys
def pix(path, w, h, pixels, palette):
    length = struct.pack("<H", w * h) if (w, h) == (320, 200) else struct.pack("<i", w * h)
    head = b"PIX" + bytes([2, 11]) + struct.pack("<hh", w, h) + bytes([0, 1])
    open(path, "wb").write(head + length + bytes(pixels) + bytes(palette))
palette = [0] * 768
for i, rgb in enumerate([(0, 0, 0), (63, 0, 0), (0, 63, 0), (0, 0, 63), (63, 63, 63)]):
    palette[3 * i:3 * i + 3] = rgb
d = sys.argv[1]
pix(d + "/MALICONS.PIX", 320, 200, [0] * 64000, palette)
rows = [[1] * 320 + [2] * 320] * 240 + [[3] * 320 + [4] * 320] * 240
pix(d + "/QUADS.PIX", 640, 480, [p for row in rows for p in row], palette)
EOF

SHOT="$SESSION_DIR/shot.png"
RED="255 0 0" BLACK="0 0 0"

# Waits until window pixel (40, 40), away from the panel, shows colour C.
wait_for_colour() {
  local i
  for i in $(seq 1 50); do
    import -window root "$SHOT" || die "no screenshot"
    [ "$(pixel_at $((WINDOW_X + 40)) $((WINDOW_Y + 40)) "$SHOT")" = "$1" ] && return 0
    sleep 0.2
  done
  die "$2: the picture shows $(pixel_at $((WINDOW_X + 40)) $((WINDOW_Y + 40)) "$SHOT"), not $1"
}

expect_kept() {
  grep -qxF "$1" "$KEPT/session.txt" 2>/dev/null || die "$2: the kept session.txt lacks '$1'"
}

pixfile() { /usr/bin/python3 "$PIXFILE" "$@" || die "the kept pictures"; }

start_xvfb
start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
wait_for_colour "$RED" "the picture"
xdotool key ctrl+BackSpace
wait_for_colour "$BLACK" "CLEAR PIC"
xdotool key ctrl+z
wait_for_colour "$RED" "Ctrl+Z after CLEAR PIC"
xdotool key ctrl+y
wait_for_colour "$BLACK" "Ctrl+Y"
xdotool key ctrl+z
wait_for_colour "$RED" "Ctrl+Z again"
xdotool key ctrl+shift+z
wait_for_colour "$BLACK" "Ctrl+Shift+Z"

kill -TERM "$PIXORRA_PID"
wait_exit 10
[ "$PIXORRA_STATUS" = 143 ] || die "SIGTERM gave exit status $PIXORRA_STATUS, not 143 (124: did not end)"
pixfile uniform "$KEPT/slot1.pix" 0
expect_kept "NAME 1 QUADS.PIX" "SIGTERM"
expect_kept "CURRENT 1" "SIGTERM"

# --restore shows the cleared picture; the history starts there.
start_pixorra "$SESSION_DIR" --scale 1 --audio none --restore
window_origin
wait_for_colour "$BLACK" "--restore"
xdotool key ctrl+z
sleep 0.3
wait_for_colour "$BLACK" "Ctrl+Z right after --restore"
xdotool key plus
sleep 0.3
close_window
wait_exit 10
[ "$PIXORRA_STATUS" = 0 ] || die "closing the window gave exit status $PIXORRA_STATUS (124: did not end)"
expect_kept "CURRENT 2" "the close button"

# SIGHUP and SIGINT, each after a change of the current slot.
for signal in HUP INT; do
  start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
  window_origin
  wait_for_colour "$RED" "the picture before SIG$signal"
  xdotool key plus plus
  sleep 0.5
  kill -"$signal" "$PIXORRA_PID"
  wait_exit 10
  want=$((128 + $(kill -l "$signal")))
  [ "$PIXORRA_STATUS" = "$want" ] || die "SIG$signal gave exit status $PIXORRA_STATUS, not $want"
  expect_kept "CURRENT 3" "SIG$signal"
  pixfile same "$KEPT/slot1.pix" "$SESSION_DIR/QUADS.PIX"
done

echo "session_window: ok"
