# FILL ("4"): a click fills the region under the pointer; a region already in
# draw_colour (31) is left alone, also with DRAW RAINBOW.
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
finish
