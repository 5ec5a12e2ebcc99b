# ELLIPSE/CIRCLE-ALT- ("3"): ALT is sampled again when the button is
# released, so letting it go first commits an ellipse; held to the end it
# commits a circle whose radius is the horizontal distance.  With DRAW FILLED
# and DRAW RAINBOW the preview and the committed ellipse leave no pixel inside
# unpainted.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"

run_script 0 <<'SCRIPT'
wait 50
shot before.png
key 3
alt down
mouse 100 400
press left
mouse 130 410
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
# Ellipse rx 30, ry 10 around (100, 400); circle of radius 30 around (500, 100).
check shapes.png pixel=100,390,31 pixel=100,410,31 pixel=100,370,0 pixel=100,430,0
check shapes.png pixel=500,70,31 pixel=500,130,31 pixel=500,90,0 pixel=500,110,0
check shapes.png pixel=71,400,31 pixel=70,400,0 pixel=529,100,31

# A picture all of index 200, outside the rainbow range 0 ... 31.
pixtool pix flat.pix 640 480 flat
run_script 0 flat.pix <<'SCRIPT'
wait 50
key ,
key .
key 3
mouse 320 240
press left
mouse 600 460
wait 20
shot preview.png
release
wait 20
click right
wait 50
shot rainbow.png
key E
SCRIPT
# The centre comes from the last ray drawn, from the rim: its colour steps
# add up to a hair below 31, which truncates to 30.
check preview.png none_inside=320,240,280,220,200 pixel=320,240,30 pixel=320,20,0 pixel=320,18,200
check rainbow.png $PANEL none_inside=320,240,280,220,200 pixel=320,20,0 pixel=41,240,0 pixel=600,240,200
finish
