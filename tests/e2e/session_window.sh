#!/bin/bash
# The history and the kept pictures in the real window under Xvfb: Ctrl+Z,
# Ctrl+Y and Ctrl+Shift+Z step CLEAR PIC back and forward; SIGTERM keeps the
# pictures before the program ends by it; --restore shows them again;
# closing the window, SIGHUP and SIGINT keep them as well.
# usage: session_window.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3
PIXFILE="$E2E_DIR/../scenario/pixfile.py"
KEPT="$SESSION_DIR/state/pixorra/session"

# The quadrant picture of window.sh (colours 1-4) and an icon file with its palette.
pixtool pix "$SESSION_DIR/MALICONS.PIX" 320 200 fill0 quads
pixtool pix "$SESSION_DIR/QUADS.PIX" 640 480 quads quads

# The picture at window pixel (40, 40), away from the panel, shows C.
picture_shows() { wait_for_colour 40 40 "$1" "$2"; }

expect_kept() {
  grep -qxF "$1" "$KEPT/session.txt" 2>/dev/null || die "$2: the kept session.txt lacks '$1'"
}

pixfile() { /usr/bin/python3 "$PIXFILE" "$@" || die "the kept pictures"; }

start_xvfb
start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
picture_shows "$RED" "the picture"
xdotool key ctrl+BackSpace
picture_shows "$BLACK" "CLEAR PIC"
xdotool key ctrl+z
picture_shows "$RED" "Ctrl+Z after CLEAR PIC"
xdotool key ctrl+y
picture_shows "$BLACK" "Ctrl+Y"
xdotool key ctrl+z
picture_shows "$RED" "Ctrl+Z again"
xdotool key ctrl+shift+z
picture_shows "$BLACK" "Ctrl+Shift+Z"

kill -TERM "$PIXORRA_PID"
wait_exit 10
[ "$PIXORRA_STATUS" = 143 ] || die "SIGTERM gave exit status $PIXORRA_STATUS, not 143 (124: did not end)"
pixfile uniform "$KEPT/slot1.pix" 0
expect_kept "NAME 1 QUADS.PIX" "SIGTERM"
expect_kept "CURRENT 1" "SIGTERM"

# --restore shows the cleared picture; the history starts there.
start_pixorra "$SESSION_DIR" --scale 1 --audio none --restore
window_origin
picture_shows "$BLACK" "--restore"
xdotool key ctrl+z
sleep 0.3
picture_shows "$BLACK" "Ctrl+Z right after --restore"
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
  picture_shows "$RED" "the picture before SIG$signal"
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
