#!/bin/bash
# The real window under Xvfb, as a user meets it: the default scale fits the
# desktop; --aspect 4:3 gives 320 x 200 pixels 1.2 times their height and
# fills the 4:3 window; a click with no hold ends a tool; shifted characters
# come in the keyboard's own layout; E ends the program.  (How long things
# take is measured by bench/window_timing.sh.)
# usage: window_desktop.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3 setxkbmap

# A 640 x 480 picture in four quadrants of the colours 1-4 of its palette.
pixtool pix "$SESSION_DIR/QUADS.PIX" 640 480 quads quads

colour() { window_colour "$@"; }
window_size() { xwininfo -id "$PIXORRA_WINDOW" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
# The middle of the icon panel (at (50, 54) in 640 x 480, the program's own
# artwork from DATA.ONE) at scale 1.
PANEL="160 100"

# wait_for X Y [not] COLOUR WHAT: waits until the window pixel (X, Y) shows
# the colour (with "not": any other).
wait_for() {
  local x="$1" y="$2" negate="" i got
  shift 2
  if [ "$1" = not ]; then negate=1; shift; fi
  for i in $(seq 1 30); do
    shoot
    got="$(colour "$x" "$y")"
    if [ -n "$negate" ]; then [ "$got" != "$1" ] && return 0; else [ "$got" = "$1" ] && return 0; fi
    sleep 0.1
  done
  die "$2: window pixel ($x, $y) is $got"
}

start_xvfb

# The desktop is 1600 x 1200: scale 2 (1280 x 960) fits it, scale 3 does not.
start_pixorra "$SESSION_DIR" --audio none
[ "$(window_size)" = 1280x960 ] || die "the default window is $(window_size), not 1280x960"
xdotool key e
wait_exit 5

# 4:3: 320 x 200 fills the 640 x 480 window; square pixels leave bars.
start_pixorra "$SESSION_DIR" --scale 1 --aspect 4:3 --audio none QUADS.PIX
window_origin
[ "$(window_size)" = 640x480 ] || die "the 4:3 window is $(window_size), not 640x480"
xdotool key F12  # 640 x 480 -> 320 x 200
wait_for 600 470 not "$BLACK" "320 x 200 in 4:3 reaches the window's bottom row"
[ "$(colour 600 0)" != "$BLACK" ] || die "320 x 200 in 4:3 starts below the window's top row"
xdotool key F10  # square pixels: 640 x 400 between bars of 40 rows
wait_for 600 470 "$BLACK" "320 x 200 with square pixels leaves a bar below"
[ "$(colour 600 40)" != "$BLACK" ] || die "320 x 200 with square pixels starts at row 40"
xdotool key e
wait_exit 5

# A right click with no hold at all ends the line tool: the panel is back.
start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
xdotool mousemove --window "$PIXORRA_WINDOW" 400 300
wait_for $PANEL not "$BLACK" "the panel at start"
panel_colour="$(colour $PANEL)"
for i in 1 2 3; do
  xdotool key 1
  wait_for $PANEL not "$panel_colour" "the line tool hides the panel ($i)"
  xdotool click 3
  wait_for $PANEL "$panel_colour" "a click without hold ends the line tool ($i)"
done

# In a German layout Shift and the "+" key give "*": COPY PIC TO PIC asks
# for a slot (the picture stays), where the key's US meaning "+" would show
# the empty slot 2.
setxkbmap de
sleep 0.3
before="$SESSION_DIR/before.png"
shoot
cp "$SHOT" "$before"
xdotool key shift+plus
sleep 0.5
shoot
[ "$(colour 400 300)" = "$(pixel_at $((WINDOW_X + 400)) $((WINDOW_Y + 300)) "$before")" ] ||
  die "Shift and \"+\" in a German layout changed the picture (not \"*\")"
# The prompt comes on the panel's bottom line.
line="200x9+$((WINDOW_X + 60))+$((WINDOW_Y + 133))"
changed="$(compare -metric AE <(convert "$SHOT" -crop "$line" png:-) <(convert "$before" -crop "$line" png:-) \
  null: 2>&1)"
[ "${changed%% *}" != 0 ] || die "Shift and \"+\" in a German layout asked for nothing (not \"*\")"
xdotool type 1
xdotool key Return
setxkbmap us

# E ends the program at once.
sleep 0.5
xdotool key e
wait_exit 10
[ "$PIXORRA_STATUS" = 0 ] || die "E: exit status $PIXORRA_STATUS (124: still running after 10 s)"

echo "window on the desktop: ok"
