# BOX ("2"): an outline from the press point to the release point; press and
# release at one point commits nothing, except one pixel with DRAW FILLED.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"

run_script 0 <<'SCRIPT'
wait 50
shot before.png
key 2
click left 100 450
wait 20
mouse 320 30
press left
mouse 330 20
mouse 300 20
release
wait 20
click right
wait 50
shot outline.png
key ,
key 2
click left 100 450
mouse 50 300
press left
mouse 60 310
release
wait 20
click right
wait 50
shot filled.png
key E
SCRIPT
# (320, 30) to (300, 20): 21 x 11, so 60 outline pixels.
check outline.png pixel=320,30,31 pixel=300,20,31 pixel=310,20,31 pixel=300,25,31 pixel=310,25,0
check outline.png $PANEL differ=before.png,60
check filled.png pixel=100,450,31 rect=50,300,60,310,31
check filled.png $PANEL differ=outline.png,122
finish
