# GET/CUT BLOCK (Tab) and GET/CUT OBJECT (Esc): a take two pixels wide stores
# but starts no paste loop, and ALT at the release cuts it out; a take dragged
# up-left is the one dragged down-right; a block is pasted opaque, an object
# with index 0 see-through, either of them added with ALT.  The block outlives
# a slot change and a display switch.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
pixtool pix pic.pix 640 480 holes black7

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key Tab
mouse 600 400
press left
mouse 601 410
alt down
release
wait 20
alt up
wait 50
shot narrow.png
key Tab
mouse 539 419
press left
mouse 530 410
mouse 520 400
release
wait 20
click left 450 320
wait 20
click right
wait 50
shot up_left.png
key Backspace
wait 50
shot undone.png
key Tab
mouse 520 400
press left
mouse 539 419
release
wait 20
click left 450 320
wait 20
click right
wait 50
shot down_right.png
key Backspace
key Esc
mouse 520 400
press left
mouse 539 419
release
wait 20
click left 450 320
wait 20
alt down
click left 480 320
wait 20
alt up
click right
wait 50
shot object.png
key +
code 180
wait 50
shot slot2.png
key Tab
click right
wait 20
click left 280 160
wait 20
click right
wait 50
shot pasted2.png
key E
SCRIPT
# Black is entry 7 of the picture's palette.
check narrow.png $PANEL rect=600,400,601,410,7 within=600,400,601,410,before.png
check undone.png $PANEL same=narrow.png
check up_left.png $PANEL within=450,320,469,339,narrow.png
check up_left.png paste=before.png,520,400,539,419,narrow.png,450,320,block
check down_right.png $PANEL same=up_left.png
check object.png $PANEL within=450,320,499,339,narrow.png
check object.png paste=before.png,520,400,539,419,narrow.png,450,320,object
check object.png paste=before.png,520,400,539,419,narrow.png,480,320,add
check slot2.png size=320x200 ignore=46,50,273,149 uniform=0
check pasted2.png size=320x200 paste=before.png,520,400,539,419,slot2.png,280,160,block
check pasted2.png ignore=46,50,273,149 within=280,160,299,179,slot2.png
finish
