# ELLIPSE/CIRCLE-ALT- ("3"): ALT is sampled again when the button is
# released, so letting it go first commits an ellipse; held to the end it
# commits a circle whose radius is the horizontal distance.
source "$(dirname "$0")/lib.bash" "$@"
PANEL=ignore=200,184,439,293

run_script 0 <<'SCRIPT'
wait 50
shot before.png
key 3
alt down
mouse 100 100
press left
mouse 130 110
wait 20
alt up
release
wait 20
alt down
mouse 500 100
press left
mouse 530 110
wait 20
release
wait 20
alt up
wait 20
click right
wait 50
shot shapes.png
key E
SCRIPT
# Ellipse rx 30, ry 10 around (100, 100); circle of radius 30 around (500, 100).
check shapes.png pixel=100,90,31 pixel=100,110,31 pixel=100,70,0 pixel=100,130,0
check shapes.png pixel=500,70,31 pixel=500,130,31 pixel=500,90,0 pixel=500,110,0
check shapes.png pixel=71,100,31 pixel=70,100,0 pixel=529,100,31
finish
