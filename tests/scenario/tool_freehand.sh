# FREEHAND ("0"): a click sets one pixel; with DRAW RAINBOW each segment
# between two polls ramps through the whole range on its own; with ALT only
# the polled points are set.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
pixtool pix pic.pix 640 480 bands

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key 0
mouse 100 350
wait 20
click left
wait 20
click right
wait 50
shot click.png
key .
key 0
mouse 100 420
press left
mouse 101 420
mouse 102 420
mouse 103 420
mouse 113 420
release
wait 20
alt down
mouse 200 330
press left
mouse 210 330
mouse 210 340
release
alt up
wait 20
click right
wait 50
shot strokes.png
key E
SCRIPT
# The bands picture has index 19 on row 350, 26 on row 420, 17 on rows 330-339.
check click.png $PANEL differ=before.png,1 pixel=100,350,31
# One-pixel segments leave the start colour behind; the last segment
# (103 -> 113) ramps 0, 3, 6, ... 31.
check strokes.png pixel=99,420,26 pixel=100,420,0 pixel=101,420,0 pixel=102,420,0 \
  pixel=103,420,0 pixel=104,420,3 pixel=108,420,15 pixel=112,420,27 pixel=113,420,31 pixel=114,420,26
check strokes.png pixel=200,330,31 pixel=210,330,31 pixel=210,340,31 pixel=205,330,17 pixel=210,335,17
check strokes.png $PANEL differ=click.png,17
finish
