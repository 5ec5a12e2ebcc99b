# SWITCH GFXMODE (180) cycles 640 x 480 -> 320 x 200 -> 640 x 400 -> 640 x 480;
# a 640-wide picture folds into 320 x 200 and comes back, losing rows 200-239.
source "$(dirname "$0")/lib.bash" "$@"
# The icon panel (and the cursor on it) stands at (50, 54) over the picture.
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 diagonal

run_script 0 pic.pix <<'SCRIPT'
wait 50
code 180
wait 50
shot low.png
code 180
wait 50
shot mid.png
code 180
wait 50
shot high.png
key E
SCRIPT
check low.png size=320x200 $PANEL pattern=diagonal,640,200
check mid.png size=640x400 $PANEL pattern=diagonal,640,200 pixel=5,200,0 pixel=600,239,0
check high.png size=640x480 $PANEL pattern=diagonal,640,200 pixel=0,239,0
# Rows 240-479 were never touched by the switches.
check high.png pixel=0,240,$(( (0 + 2 * 240) % 255 + 1 )) pixel=639,479,$(( (639 + 2 * 479) % 255 + 1 ))
finish
