# FILL ("4"): a click fills the region under the pointer; a region already in
# draw_colour (31) is left alone, also with DRAW RAINBOW.  A region with a
# pocket at every second pixel (a dot grid) is filled to its last pocket.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
pixtool pix pic.pix 640 480 bands

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key 4
click left 50 315
wait 20
click right
wait 50
key .
key 4
click left 50 315
wait 20
click right
wait 50
key .
shot same_colour.png
key 4
click left 50 345
wait 20
click right
wait 50
shot filled.png
key E
SCRIPT
# Rows 310-319 of the bands picture are index 31, rows 340-349 index 18.
check same_colour.png $PANEL same=before.png
check filled.png rect=0,340,639,349,31 pixel=50,339,17 pixel=50,350,19
check filled.png $PANEL differ=before.png,6400

# Dots of index 1 on every second pixel of every second row, on 0: one region
# with hundreds of pockets on every row.
pixtool pix dots.pix 640 480 dots
run_script 0 dots.pix <<'SCRIPT'
wait 50
shot dots_before.png
key 4
click left 601 451
wait 20
click right
wait 50
shot dots_filled.png
key E
SCRIPT
check dots_before.png $PANEL pattern=dots,640,480
check dots_filled.png $PANEL recoloured=dots_before.png,0,31
finish
