# FILL ("4"): a click fills the region under the pointer; a region already in
# draw_colour (31) is left alone, also with DRAW RAINBOW.
source "$(dirname "$0")/lib.bash" "$@"
PANEL=ignore=200,184,439,293
pixtool pix pic.pix 640 480 bands

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key 4
click left 50 155
wait 20
click right
wait 50
key .
key 4
click left 50 155
wait 20
click right
wait 50
key .
shot same_colour.png
key 4
click left 50 105
wait 20
click right
wait 50
shot filled.png
key E
SCRIPT
# Rows 150-159 of the bands picture are index 31, rows 100-109 index 26.
check same_colour.png $PANEL same=before.png
check filled.png rect=0,100,639,109,31 pixel=50,99,25 pixel=50,110,27
check filled.png $PANEL differ=before.png,6400
finish
