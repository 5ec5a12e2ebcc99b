# LENS (Enter): the 2x magnifier box kept on screen near the edges, the area
# chosen at the bottom-right corner clamped one further in the enlarged view,
# the arrow keys, painting cells (also beyond the view in 640 x 480), colour
# picks from a cell, the strip and the colour box, UNDO back to the last area
# choice, fills with Enter and ALT, the lens started from inside LINE, and
# Esc, which goes back from the view to aiming and leaves from aiming, as
# both buttons and then the right button do.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
# The ramp palette's brightest colour (61, 62, 63) is first at index 63.
WHITE=63
pixtool pix pic.pix 640 480 diagonal

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key Enter
mouse 300 20
wait 20
shot magnifier.png
mouse 639 479
wait 20
shot corner.png
click left
wait 20
shot view_corner.png
key Left
key Down
wait 20
shot moved.png
press both
release
wait 20
mouse 300 20
click left
wait 20
mouse 55 55
click left
mouse 405 55
click left
mouse 75 15
click right
mouse 400 300
wait 20
shot picked.png
mouse 100 195
click left
mouse 400 300
wait 20
shot strip.png
mouse 300 195
click left
key -
mouse 500 300
click left
mouse 400 300
wait 20
shot box.png
key Space
mouse 300 20
click left
wait 20
mouse 25 25
click left
mouse 400 300
wait 20
shot painted.png
key Backspace
mouse 400 300
wait 20
shot undone.png
press both
release
wait 20
click right
wait 50
shot after.png
key E
SCRIPT
# The box shows (300, 20) ... (331, 38) twice enlarged from (285, 11), in an outline.
check magnifier.png zoomed=before.png,300,20,331,38,285,11,2
check magnifier.png rect=284,10,349,10,$WHITE rect=284,49,349,49,$WHITE
check magnifier.png rect=284,10,284,49,$WHITE rect=349,10,349,49,$WHITE
check magnifier.png $PANEL within=284,10,349,49,before.png
# At the corner the pointer is taken back to (608, 461) and the box to (575, 441).
check corner.png zoomed=before.png,608,461,639,479,575,441,2
check corner.png rect=574,440,639,440,$WHITE rect=574,440,574,479,$WHITE
# The stored (609, 462) is drawn as (608, 461); Left moves to 607, Down is clamped back.
check view_corner.png zoomed=before.png,608,461,639,479,0,0,10
check moved.png zoomed=before.png,607,461,638,479,0,0,10
# Cells (5, 5) and (40, 5) of the area at (300, 20) painted in colour 31; the
# right button on cell (7, 1) picks the colour of (307, 21): (307 + 42) mod 255 + 1.
check picked.png pixel=55,55,31 rect=50,50,59,59,31 rect=256,190,319,199,95
check picked.png zoomed=before.png,306,20,331,24,60,0,10
check strip.png rect=256,190,319,199,100
check strip.png pixel=100,190,100 pixel=255,199,255
check box.png rect=256,190,319,199,255
# The pixel painted after Space is undone; those of before the new area choice stay.
check painted.png rect=20,20,29,29,255
check undone.png zoomed=before.png,302,22,302,22,20,20,10
check undone.png rect=50,50,59,59,31
check after.png pixel=305,25,31 pixel=340,25,31 pixel=302,22,$(((302 + 44) % 255 + 1))
check after.png $PANEL differ=before.png,2

# The fills: Enter fills the band under the pointer's cell, ALT and the left
# button the region under it; then the lens from inside LINE.
pixtool pix bands.pix 640 480 bands
run_script 0 bands.pix <<'SCRIPT'
wait 50
shot bands.png
key Enter
mouse 300 300
click left
wait 20
mouse 55 55
key Enter
wait 20
key +
mouse 55 155
alt down
click left
wait 20
alt up
press both
release
wait 20
click right
wait 50
shot filled.png
key 1
key Enter
mouse 500 400
click left
wait 20
mouse 55 55
click left
wait 20
press both
release
wait 20
click right
wait 20
click right
wait 50
shot from_line.png
key E
SCRIPT
# Rows 300-309 are index 30, 310-319 index 31 (draw_colour): the first fill
# joins them, the second (colour 32) takes both.
check filled.png rect=0,300,639,319,32 pixel=0,299,29 pixel=639,320,16
check filled.png $PANEL differ=bands.png,$((640 * 20))
check from_line.png pixel=505,405,32
check from_line.png $PANEL differ=filled.png,1

# Esc: Enter, Esc leaves the lens at once; Enter, a click, Esc, Esc from
# the view; from aiming again (Space), Esc goes back to the top aiming, and
# Esc leaves.  Each time E then quits from the main loop (status 0).
for keys in "key Esc" "click left 300 300|key Esc|key Esc" "click left 300 300|key Space|key Esc|key Esc"; do
  { echo "wait 50"; echo "key Enter"; echo "wait 20"; echo "$keys" | tr '|' '\n'; echo "wait 20"; echo "shot esc.png"; echo "key E"; } |
    run_script 0 pic.pix
  check esc.png $PANEL pattern=diagonal,640,480
done
finish
