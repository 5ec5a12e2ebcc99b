# FREEHAND ("0"): a click sets one pixel; with DRAW RAINBOW each segment
# between two polls ramps through the whole range on its own; with ALT only
# the polled points are set.
source "$(dirname "$0")/lib.bash" "$@"
PANEL=ignore=200,184,439,293
pixtool pix pic.pix 640 480 bands

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key 0
mouse 100 50
wait 20
click left
wait 20
click right
wait 50
shot click.png
key .
key 0
mouse 100 100
press left
mouse 101 100
mouse 102 100
mouse 103 100
mouse 113 100
release
wait 20
alt down
mouse 200 30
press left
mouse 210 30
mouse 210 40
release
alt up
wait 20
click right
wait 50
shot strokes.png
key E
SCRIPT
# The bands picture has index 21 on row 50, 26 on row 100, 19 on rows 30-39.
check click.png $PANEL differ=before.png,1 pixel=100,50,31
# One-pixel segments leave the start colour behind; the last segment
# (103 -> 113) ramps 0, 3, 6, ... 31.
check strokes.png pixel=99,100,26 pixel=100,100,0 pixel=101,100,0 pixel=102,100,0 \
  pixel=103,100,0 pixel=104,100,3 pixel=108,100,15 pixel=112,100,27 pixel=113,100,31 pixel=114,100,26
check strokes.png pixel=200,30,31 pixel=210,30,31 pixel=210,40,31 pixel=205,30,19 pixel=210,35,19
check strokes.png $PANEL differ=click.png,17
finish
