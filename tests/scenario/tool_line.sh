# LINE ("1"): press and release at one point commits nothing; the line goes
# to the last polled position; pressing the right button during a drag
# commits like a release without ending the tool; Backspace inside the tool
# brings back the picture as it was when the tool began, after any strokes.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"

run_script 0 <<'SCRIPT'
wait 50
shot before.png
key 1
click left 100 450
wait 20
click right
wait 50
shot point.png
key 1
mouse 50 350
press left
mouse 70 355
mouse 60 360
release
wait 20
mouse 500 20
press left
mouse 520 40
press both
release
mouse 530 20
press left
mouse 540 30
release
wait 20
click right
wait 50
shot lines.png
key 1
mouse 10 400
press left
mouse 20 410
release
mouse 30 400
press left
mouse 40 420
release
wait 20
shot two_more.png
key Backspace
wait 20
click right
wait 50
shot undone.png
key E
SCRIPT
check point.png $PANEL same=before.png
# (50, 350) -> (60, 360): 11 pixels; (500, 20) -> (520, 40): 21; (530, 20) -> (540, 30): 11.
check lines.png pixel=50,350,31 pixel=55,355,31 pixel=60,360,31 pixel=70,355,0
check lines.png pixel=500,20,31 pixel=520,40,31 pixel=530,20,31 pixel=540,30,31
check lines.png $PANEL differ=before.png,43
check two_more.png pixel=20,410,31 pixel=40,420,31
check undone.png $PANEL same=lines.png
finish
