# SPRAY ("5"): the nozzle is the rectangle dragged first; dots fall inside it
# at the pointer whichever way it was dragged.  A nozzle of a single click
# sprays on the pointer pixel alone.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"

run_script 0 <<'SCRIPT'
wait 50
shot before.png
key 5
mouse 100 400
press left
mouse 90 395
release
mouse 300 400
press left
wait 300
release
wait 20
click right
wait 50
shot sprayed.png
key 5
click left 500 50
press left
wait 100
release
wait 20
click right
wait 50
shot point.png
key 5
click right
wait 50
shot cancelled.png
key E
SCRIPT
# Nozzle 10 left and 5 up from the pointer: dots at x 291-300, y 396-400.
check sprayed.png $PANEL within=291,396,300,400,before.png differ=before.png,30+
check point.png $PANEL pixel=500,50,31 differ=sprayed.png,1
check cancelled.png same=point.png
finish
