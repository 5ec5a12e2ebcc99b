#!/bin/bash
# The window as a newcomer meets it: the first start (no settings file yet)
# shows the first keys at the top left, the next start does not; Ctrl and a
# left click in LINE take the colour under the pointer; the mouse wheel
# scrolls the file selector's list; the window cannot be made smaller than
# the screen at scale 1, which it then shows whole.
# usage: newcomer_window.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3

# Four quadrants of red, green, blue and white, and an icon file of that
# palette (with white at 255, the font's ink) and an empty panel, so that
# nothing but text covers the picture (and, the picture's colours being the
# menu's, no hint for V); 120 files for the file selector.
COLOURS="set:1=63,0,0/2=0,63,0/3=0,0,63/4=63,63,63/255=63,63,63"
pixtool pix "$SESSION_DIR/MALICONS.PIX" 320 200 fill0 "$COLOURS"
pixtool pix "$SESSION_DIR/QUADS.PIX" 640 480 quads "$COLOURS"
for i in $(seq 100 219); do : > "$SESSION_DIR/f$i.pix"; done

quit() {
  xdotool key e
  wait_exit 10
  [ "$PIXORRA_STATUS" = 0 ] || die "\"e\" gave exit status $PIXORRA_STATUS (124: did not end)"
}

# Whether window pixels x0-x1 of row y hold the colour.
row_holds() {
  local x
  for x in $(seq "$1" "$2"); do [ "$(window_colour "$x" "$3")" = "$4" ] && return 0; done
  return 1
}

start_xvfb
start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
wait_for_colour 300 200 "$RED" "the picture"
# The hint's first cells: white letters on black boxes over the red.
row_holds 0 7 3 "$WHITE" || die "the first start shows no hint line at the top left"
[ "$(window_colour 7 3)" = "$BLACK" ] || die "the hint line has no dark box behind its text"
[ -f "$PIXORRA_CONFIG/pixorra/settings" ] || die "the first start made no settings file"
quit

start_pixorra "$SESSION_DIR" --scale 1 --audio none QUADS.PIX
window_origin
wait_for_colour 300 200 "$RED" "the picture, second start"
row_holds 0 7 3 "$WHITE" && die "the second start shows the newcomer's hint line again"

# LINE: Ctrl and a click on the blue quadrant, then a line across the red one.
xdotool key 1
xdotool mousemove --window "$PIXORRA_WINDOW" 100 400
xdotool keydown ctrl
sleep 0.2
xdotool click 1
sleep 0.2
xdotool keyup ctrl
xdotool mousemove --window "$PIXORRA_WINDOW" 20 180
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$PIXORRA_WINDOW" 300 180
sleep 0.2
xdotool mouseup 1
sleep 0.2
xdotool click 3
xdotool mousemove --window "$PIXORRA_WINDOW" 600 400
wait_for_colour 160 180 "$BLUE" "the line after Ctrl and a click on blue"
[ "$(window_colour 100 400)" = "$BLUE" ] || die "the Ctrl-click changed the picture"
[ "$(window_colour 160 181)" = "$RED" ] || die "the line is more than a line"

# The file selector's list, two notches of the wheel down: rows 6 to 18.
xdotool key l
xdotool mousemove --window "$PIXORRA_WINDOW" 150 100
sleep 0.5
shoot
cp "$SHOT" "$SESSION_DIR/list.png"
xdotool click 5
sleep 0.1
xdotool click 5
sleep 0.5
shoot
list_part() { convert "$1" -crop "130x104+$((WINDOW_X + 86))+$((WINDOW_Y + 60))" -depth 8 rgb:- | md5sum; }
[ "$(list_part "$SESSION_DIR/list.png")" != "$(list_part "$SHOT")" ] || die "the wheel did not move the list"
xdotool key Escape
sleep 0.2

# Made smaller than 640 x 480 by hand, the window keeps 640 x 480 and the
# whole screen: the white quadrant's last pixel at its bottom-right corner.
xdotool windowsize "$PIXORRA_WINDOW" 600 450
sleep 0.5
size="$(xwininfo -id "$PIXORRA_WINDOW" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')"
[ "$size" = "640x480" ] || die "made 600 x 450, the window is $size"
window_origin
wait_for_colour 639 479 "$WHITE" "the screen's bottom-right corner in the smallest window"
quit
echo "newcomer_window: ok"
