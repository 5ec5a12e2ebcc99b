# PALETTE MENU (Space): the grid of the picture's palette with the frame of the
# drawing colour and the rainbow diagonals; Tab compacts the palette and keeps
# the picture's look; the keypad digits, Alt clicks for the rainbow ends,
# Return's ramp and a run of cells dragged into the next row.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 diagonal black7

run_script 0 pic.pix <<'SCRIPT'
wait 50
mouse 100 100
key 4
wait 20
shot look_before.png
click right
wait 50
key Space
wait 20
shot editor.png
key Tab
wait 20
shot compacted.png
key Esc
wait 50
mouse 100 100
key 4
wait 20
shot look_after.png
click right
wait 50
key Space
key 7
key 9
key 2
alt down
mouse 5 37
click left
mouse 5 62
click right
alt up
key Enter
mouse 15 12
press left
wait 300
mouse 45 12
release
mouse 305 137
press left
release
wait 20
shot edited.png
key Esc
wait 50
key E
SCRIPT
# The ramp palette with black at 7: black_index 7, white_index 63 (61, 62, 63).
check editor.png size=640x480 colour=7,0,0,0 colour=100,44,45,46 colour=200,24,25,26
check editor.png pixel=125,162,204 pixel=5,187,224 pixel=400,300,7 pixel=319,199,255
# Entry 31 (top right) is the drawing colour and both rainbow ends at first.
check editor.png pixel=310,24,7 pixel=311,23,63 pixel=311,12,63 pixel=315,1,63 pixel=9,24,7 pixel=7,22,63 pixel=319,0,7
# Entries 64 ... 255 repeat 0 ... 63 but for 71, whose twin 7 is black.
check compacted.png colour=7,0,0,0 colour=63,61,62,63 colour=64,21,22,23 colour=65,63,0,63 colour=255,63,0,63
# The fill tool shows the picture in its own palette; cross-hair, label and swatch skipped.
CROSS="ignore=100,0,100,479 ignore=0,100,639,100 ignore=0,0,65,7"
check look_after.png $CROSS colours=look_before.png differ=look_before.png,1000+
# 7, 9, 2 on entry 31 (29, 30, 31); the ramp from entry 32 (32, 33, 34) to
# entry 64, old 71 (21, 22, 23), in steps of 11/32; entries 1 ... 4 dropped
# on row 5, column 30.
check edited.png colour=31,30,29,32 colour=32,32,33,34 colour=48,26,27,28 colour=64,21,22,23
check edited.png colour=190,3,4,5 colour=191,6,7,8 colour=192,9,10,11 colour=193,12,13,14 colour=194,63,0,63
check edited.png colour=1,3,4,5 colour=189,63,0,63
finish
