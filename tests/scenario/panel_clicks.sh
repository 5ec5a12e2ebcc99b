# Clicks on the icon panel: NEXT PIC, DRAW FILLED and QUIT run from their
# icons as from their keys, the pressed icon flashes, the tooltip and the slot
# name are drawn, and the frame drags the panel into the corner.
#
# The icon artwork and font are made here so that every pixel is known: the
# diagonal pattern p(x, y) = (x + 2y) mod 255 + 1 at 320 x 200 gives the
# panel p(u, v), the marker p(220 + i, j) and the cursor p(252 + i, j); the
# banded font has solid glyphs of colour 16 in its first rows.  The panel is
# centred in 320 x 200 and stays at (50, 54) through the switches to
# 640 x 480; icon (k, r) covers (63 + 16k, 66 + 16r) to 15 pixels further.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix MALICONS.PIX 320 200 diagonal
pixtool pix SCHRIFT.PIX 320 200 bands
pixtool pix pic.pix 640 480 diagonal

# "+" is column 2, row 3; "," column 10, row 0; "E" column 11, row 3.
run_script 0 pic.pix <<'SCRIPT'
wait 50
shot start.png
mouse 103 122
press left
wait 30
shot flash.png
release
wait 50
shot next.png
click left 231 74
wait 50
shot filled.png
click left 247 122
SCRIPT
# Slot 1's picture around the panel, its name on the panel, no tooltip with
# the pointer held in the panel's bottom-right corner.
check start.png size=640x480 pixel=0,0,1 pixel=639,479,68 pixel=49,54,158
check start.png pixel=50,54,1 pixel=60,57,16 pixel=60,133,169
# The "+" icon flashes with the marker while the button is held.
check flash.png pixel=95,114,221 pixel=110,129,11 pixel=0,0,1
# NEXT PIC: slot 2 is empty around the panel; NONAME2.PIX, the tooltip, the
# cursor centred on the pointer, and no mark on DRAW FILLED yet.
check next.png pixel=0,0,0 pixel=639,479,0 pixel=60,57,16 pixel=60,133,16
check next.png pixel=99,118,253 pixel=107,126,22 pixel=98,118,177 pixel=223,66,198
# DRAW FILLED: its cell carries the marker.
check filled.png pixel=223,66,221 pixel=238,81,11 pixel=0,0,0

# The same commands from the keyboard, with the pointer in the same places,
# show the same screens.
run_script 0 pic.pix <<'SCRIPT'
wait 50
mouse 103 122
key +
wait 50
shot next_key.png
mouse 231 74
key ,
wait 50
shot filled_key.png
key E
SCRIPT
check next_key.png same=next.png
check filled_key.png same=filled.png

# Dragging by the frame into the bottom-right corner stops at (420, 390); the
# panel's last two rows are then off screen.
run_script 0 pic.pix <<'SCRIPT'
wait 50
mouse 55 59
press left
mouse 639 479
release
wait 50
shot dragged.png
key E
SCRIPT
check dragged.png pixel=420,390,1 pixel=419,389,178 pixel=639,479,143 pixel=0,0,1
finish
