# ANTIALIASING ("A") on a grey palette where every grey is there four times
# (index i and i + 64, + 128, + 192) and 0, 64, 128, 192 are black: a
# rectangle dragged up-left changes nothing; a uniform area keeps its look,
# taking the lowest index of its colour without ALT and the highest with it;
# a black average stays as it is.
source "$(dirname "$0")/lib.bash" "$@"
PANEL=ignore=200,184,439,293
pixtool pix pic.pix 640 480 thirds greys

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key A
mouse 110 50
press left
mouse 90 40
release
wait 20
click right
wait 50
shot up_left.png
key A
mouse 90 50
press left
mouse 110 50
release
mouse 520 20
press left
mouse 540 30
release
wait 20
alt down
mouse 300 60
press left
mouse 320 70
release
mouse 50 60
press left
mouse 70 70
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
# Row 50 across the edge at x = 100, each pixel seeing its already smoothed
# left neighbour: (16) / 6 = 2, (2 * 16 + 16 + 16 + 2 + 16) / 6 = 13, then 15.
check smoothed.png pixel=98,50,64 pixel=99,50,2 pixel=100,50,13 pixel=101,50,15 pixel=110,50,15 \
  pixel=111,50,16 pixel=98,49,64 pixel=100,49,16
check smoothed.png rect=90,50,98,50,64 rect=520,20,540,30,16 pixel=519,20,80 pixel=541,30,80
check smoothed.png rect=300,60,320,70,208 pixel=299,60,16 rect=50,60,70,70,64
check smoothed.png $PANEL differ=before.png,$((12 + 21 * 11 + 21 * 11))
finish
