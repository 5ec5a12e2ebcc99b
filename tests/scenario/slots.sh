# Slot switching: the command-line picture is in slot 1, the others are empty;
# NEXT PIC and PREVIOUS PIC stop at the ends; the right button repeats the
# last command, and does nothing before the first one.
source "$(dirname "$0")/lib.bash" "$@"
# The icon panel (and the cursor on it) stands at (50, 54) over the picture.
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 diagonal

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot slot1.png
click right
wait 50
shot repeat_none.png
key +
wait 50
shot slot2.png
click right
wait 50
key +
key +
key +
key +
wait 50
shot slot5.png
key -
key -
key -
key -
key -
key -
wait 50
shot back.png
key E
SCRIPT
check slot1.png size=640x480 $PANEL pattern=diagonal,640,480
check repeat_none.png same=slot1.png
check slot2.png $PANEL uniform=0
check slot5.png $PANEL uniform=0
check back.png $PANEL same=slot1.png
finish
