# ANTIALIASING ("A") on a grey palette where every grey is there four times
# (index i and i + 64, + 128, + 192) and 0, 64, 128, 192 are black: a
# rectangle dragged up-left changes nothing; a uniform area keeps its look,
# taking the lowest index of its colour without ALT and the highest with it;
# a black average stays as it is.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
pixtool pix pic.pix 640 480 thirds greys

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key A
mouse 110 350
press left
mouse 90 340
release
wait 20
click right
wait 50
shot up_left.png
key A
mouse 90 350
press left
mouse 110 350
release
mouse 520 20
press left
mouse 540 30
release
wait 20
alt down
mouse 300 360
press left
mouse 320 370
release
mouse 50 400
press left
mouse 70 410
release
wait 20
alt up
click right
wait 50
shot smoothed.png
key E
SCRIPT
# The picture: index 64 (black) left of x = 100, 16 (grey 16) to x = 499,
# 80 (grey 16 again) from x = 500.
check up_left.png $PANEL same=before.png
# Row 350 across the edge at x = 100, each pixel seeing its already smoothed
# left neighbour: (16) / 6 = 2, (2 * 16 + 16 + 16 + 2 + 16) / 6 = 13, then 15.
check smoothed.png pixel=98,350,64 pixel=99,350,2 pixel=100,350,13 pixel=101,350,15 pixel=110,350,15 \
  pixel=111,350,16 pixel=98,349,64 pixel=100,349,16
check smoothed.png rect=90,350,98,350,64 rect=520,20,540,30,16 pixel=519,20,80 pixel=541,30,80
check smoothed.png rect=300,360,320,370,208 pixel=299,360,16 rect=50,400,70,410,64
check smoothed.png $PANEL differ=before.png,$((12 + 21 * 11 + 21 * 11))
finish
