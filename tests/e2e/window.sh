#!/bin/bash
# The real window under Xvfb: a known picture shows scaled and letterboxed,
# keys reach the program ("+" shows the empty slot 2, "-" brings the picture
# back, "e" quits with status 0), and closing the window quits with status 0.
# usage: window.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3

# A 640 x 480 picture in four quadrants of the colours 1-4, and the icon
# file whose palette the main loop shows every picture with.
pixtool pix "$SESSION_DIR/MALICONS.PIX" 320 200 fill0 quads
pixtool pix "$SESSION_DIR/QUADS.PIX" 640 480 quads quads

expect_colour() {
  local got
  got="$(window_colour "$1" "$2")"
  [ "$got" = "$3" ] || die "$4: window pixel ($1, $2) is $got, not $3"
}

# Not a first start: no hint lines over the picture's corners.
mkdir -p "$PIXORRA_CONFIG/pixorra"
echo "welcomed=yes" > "$PIXORRA_CONFIG/pixorra/settings"

start_xvfb
start_pixorra "$SESSION_DIR" --scale 2 --audio none QUADS.PIX
window_origin

# The icon panel, its tooltip and the cursor stay near work-buffer pixel
# (50, 54) to (269, 160); the points looked at here are away from them.
# Twice the size: each quadrant is 640 x 480 host pixels.
wait_for_colour 40 40 "$RED" "the picture at scale 2"
expect_colour 639 40 "$RED" "top-left quadrant's right edge"
expect_colour 640 40 "$GREEN" "top-right quadrant's left edge"
expect_colour 40 479 "$RED" "top-left quadrant's bottom edge"
expect_colour 40 480 "$BLUE" "bottom-left quadrant's top edge"
expect_colour 1279 959 "$WHITE" "bottom-right quadrant's corner"

# Resized to 1000 x 1000 the picture shows once, centred between black bars.
xdotool windowsize "$PIXORRA_WINDOW" 1000 1000
sleep 0.3
window_origin
wait_for_colour 180 260 "$RED" "the picture at scale 1, letterboxed"
expect_colour 819 739 "$WHITE" "bottom-right corner at scale 1"
expect_colour 179 600 "$BLACK" "the bar left of the picture"
expect_colour 820 600 "$BLACK" "the bar right of the picture"
expect_colour 600 259 "$BLACK" "the bar above the picture"
expect_colour 600 740 "$BLACK" "the bar below the picture"

xdotool key plus
wait_for_colour 700 600 "$BLACK" "slot 2 after \"+\""
xdotool key minus
wait_for_colour 700 600 "$WHITE" "slot 1 again after \"-\""

xdotool key e
wait_exit 10
[ "$PIXORRA_STATUS" = 0 ] || die "\"e\" gave exit status $PIXORRA_STATUS (124: did not end)"

# Closing the window is QUIT as well.
start_pixorra "$SESSION_DIR" --scale 1 --audio none
sleep 0.5
close_window
wait_exit 10
[ "$PIXORRA_STATUS" = 0 ] || die "closing the window gave exit status $PIXORRA_STATUS (124: did not end)"

echo "window: ok"
