#!/bin/bash
# The history and the kept sessions in the real window under Xvfb: Ctrl+Z,
# Ctrl+Y and Ctrl+Shift+Z step CLEAR PIC back and forward; SIGTERM keeps the
# pictures before the program ends by it; --restore shows them again, with
# their history (Ctrl+Z takes the CLEAR PIC back); a plain start shows the
# hint until the first command, and Ctrl+R brings the kept pictures into it;
# closing the window, SIGHUP and SIGINT keep them as well.
# usage: session_window.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3
PIXFILE="$E2E_DIR/../scenario/pixfile.py"
SESSIONS="$SESSION_DIR/state/pixorra/sessions"

# The quadrant picture of window.sh (colours 1-4) and an icon file with its
# palette: the menu palette's lightest entry is 4 (white), its darkest 0.
pixtool pix "$SESSION_DIR/MALICONS.PIX" 320 200 fill0 quads
pixtool pix "$SESSION_DIR/QUADS.PIX" 640 480 quads quads

# The picture at window pixel (40, 40), away from the panel, shows C.
picture_shows() { wait_for_colour 40 40 "$1" "$2"; }

# The newest kept session's folder (the greatest SERIAL).
newest() {
  local folder
  for folder in "$SESSIONS"/*/; do
    echo "$(sed -n 's/^SERIAL //p' "$folder/session.txt" 2>/dev/null) $folder"
  done | sort -rn | head -1 | cut -d' ' -f2
}

expect_kept() {
  grep -qxF "$1" "$(newest)/session.txt" 2>/dev/null || die "$2: the newest session.txt lacks '$1'"
}

pixfile() { /usr/bin/python3 "$PIXFILE" "$@" || die "the kept pictures"; }

# Not a first start: no welcome lines over the top of the picture.
mkdir -p "$PIXORRA_CONFIG/pixorra" && echo "welcomed=yes" >"$PIXORRA_CONFIG/pixorra/settings"
start_xvfb
start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
picture_shows "$RED" "the picture"
xdotool key BackSpace
sleep 0.3
picture_shows "$RED" "Backspace right after the picture of the command line"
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
pixfile uniform "$(newest)/slot1.pix" 0
expect_kept "NAME 1 QUADS.PIX" "SIGTERM"
expect_kept "CURRENT 1" "SIGTERM"

# --restore shows the cleared picture; its history came with it.
start_pixorra "$SESSION_DIR" --scale 1 --audio none --restore
window_origin
picture_shows "$BLACK" "--restore"
xdotool key ctrl+z
picture_shows "$RED" "Ctrl+Z right after --restore: the CLEAR PIC taken back"
xdotool key ctrl+y
picture_shows "$BLACK" "Ctrl+Y after --restore"
xdotool key plus
sleep 0.3
close_window
wait_exit 10
[ "$PIXORRA_STATUS" = 0 ] || die "closing the window gave exit status $PIXORRA_STATUS (124: did not end)"
expect_kept "CURRENT 2" "the close button"

# A plain start: the hint over the top of the picture (white on black where
# the red quadrant is) until the first command; Ctrl+R then brings the kept
# pictures (slot 2 current, black), and Ctrl+Z takes slot 1's back.
start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
picture_shows "$RED" "a plain start"
shoot
for x in 10 80 200 300; do
  [ "$(window_colour "$x" 2)" != "$RED" ] || die "no hint at ($x, 2) on a plain start"
done
grep -q "Ctrl+R brings them back" "$SESSION_DIR/pixorra.err" || die "the start did not say how to get the pictures back"
xdotool key ctrl+r
picture_shows "$BLACK" "Ctrl+R: the kept slot 2"
shoot
[ "$(window_colour 200 2)" = "$BLACK" ] || die "the hint stayed after the first command"
xdotool key minus
picture_shows "$BLACK" "Ctrl+R: the kept slot 1, cleared"
xdotool key ctrl+z
picture_shows "$RED" "Ctrl+Z after Ctrl+R: the picture from before it"
close_window
wait_exit 10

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
  pixfile same "$(newest)/slot1.pix" "$SESSION_DIR/QUADS.PIX"
done

echo "session_window: ok"
