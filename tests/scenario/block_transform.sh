# ZOOM/SIZE ("Z"), ROTATE ("D") and MIRROR BLOCK ("<", ">" and the arrows)
# started from inside the paste loop, from a painting tool and from the main
# loop; each result is stamped into the picture and compared with the source
# rectangle.  Index 0 of the source becomes black (entry 7) in a scaled or
# turned block.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
pixtool pix pic.pix 640 480 holes black7
# A = (520,400)-(539,419), 20 x 20; B = (520,400)-(539,409), 20 x 10; C = A moved by (1, 1).
take() { printf 'key %s\nmouse %s %s\npress left\nmouse %s %s\nrelease\nwait 20\n' "$@"; }

run_script 0 pic.pix <<SCRIPT
wait 50
shot before.png
$(take Tab 521 401 540 420)
key Z
mouse 0 0
press left
release
wait 20
click left 10 300
click right
wait 20
$(take Tab 520 400 539 419)
key Z
mouse 39 39
press left
release
wait 20
click left 10 320
click right
wait 20
$(take Tab 520 400 539 409)
key Z
alt down
mouse 29 0
press left
release
wait 20
alt up
click left 60 320
click right
wait 50
shot zoomed.png
$(take Tab 520 400 539 409)
key Z
alt down
mouse 5 0
press left
release
wait 20
alt up
click left 100 300
click right
wait 50
shot emptied.png
$(take Tab 520 400 539 419)
key D
mouse 0 300
press left
release
wait 20
click left 100 320
click right
wait 20
$(take Tab 520 400 539 409)
key D
mouse 90 300
press left
release
wait 20
click left 130 320
click right
wait 20
$(take Tab 520 400 539 409)
key D
mouse 10 300
wait 30
shot angle10.png
mouse 370 300
wait 30
shot angle370.png
mouse 11 300
wait 30
shot angle11.png
mouse 370 300
press left
release
wait 20
click left 450 300
click right
wait 50
shot turned.png
$(take Tab 520 400 539 419)
click right
wait 20
key Left
key Tab
click right
wait 20
click left 150 320
key Down
click left 180 320
key <
key <
click left 210 320
click right
wait 20
key 0
key >
ext 104
ext 107
click right
wait 20
key Tab
click right
wait 20
click left 240 320
click right
wait 50
shot mirrored.png
key E
SCRIPT
check zoomed.png $PANEL within=10,300,89,359,before.png pixel=10,300,49
check zoomed.png scaled=before.png,520,400,539,419,10,320,40,40,7
check zoomed.png scaled=before.png,520,400,539,409,60,320,30,20,7
check emptied.png $PANEL same=zoomed.png
check angle10.png rect=0,300,639,479,7
check angle370.png same=angle10.png
check angle11.png differ=angle10.png,1+
check turned.png $PANEL ignore=10,300,139,359 within=450,300,479,319,before.png
check turned.png block=before.png,520,400,539,419,100,320,0,7
check turned.png rotated=before.png,520,400,539,409,130,320,90,7
check turned.png rotated=before.png,520,400,539,409,450,300,10,7
check mirrored.png $PANEL ignore=450,300,479,319 within=10,300,259,359,before.png
check mirrored.png block=before.png,520,400,539,419,150,320,lr,0
check mirrored.png block=before.png,520,400,539,419,180,320,180,0
check mirrored.png block=before.png,520,400,539,419,210,320,180,0
# In FREEHAND: ">" mirrors; the extended keys 68h and 6Bh are no arrows
# (their scan codes are not taken in upper case as "H" and "K"), so nothing more.
check mirrored.png block=before.png,520,400,539,419,240,320,lr,0
finish
