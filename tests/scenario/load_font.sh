# LOAD FONT ("F"): a picture picked in a subdirectory shown with the grid of
# the current text font's cells, the first row followed at the left edge,
# the cell size set with Alt; the right button keeps the font and the next
# LOAD FONT starts on the same file; a left click cuts the font, and the text
# tool then writes with cells taken from the picture.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
mkdir fonts
pixtool pix fonts/font.pix 640 480 diagonal

# In the selector: Enter on FONTS (the first entry), Left to the name field,
# the name, Right to OK and Enter.  Slot 1 shows the font picture itself.
run_script 0 fonts/font.pix <<'SCRIPT'
wait 50
shot picture.png
key F
wait 50
key Enter
key Left
type FONT.PIX
key Right
key Enter
wait 50
mouse 200 200
wait 20
shot choose.png
alt down
mouse 16 232
wait 20
shot sizing.png
alt up
wait 20
shot sized.png
click right
wait 50
key F
wait 50
key Right
key Enter
wait 50
mouse 0 200
wait 20
shot again.png
alt down
mouse 16 232
wait 20
alt up
wait 20
click left
wait 50
key +
key T
mouse 300 300
wait 20
type A~
key Enter
wait 20
click right
wait 50
shot text.png
key E
SCRIPT
# White (255 of the ramp) marks the grid and the first cell; the diagonal
# picture shows between.  The first cell stays at the left edge, at the row
# pointed at: (0, 200) and 8 x 8, the start-up font's size.
check choose.png rect=0,0,639,0,255 rect=0,16,639,16,255 rect=104,0,104,471,255 \
  pixel=105,17,140 rect=7,201,7,206,255 pixel=207,204,106
# Sizing: no grid, the first cell 16 x 32 from (0, 200).
check sizing.png pixel=8,0,9 pixel=8,100,209 rect=0,200,15,200,255 rect=15,200,15,231,255 \
  rect=0,231,15,231,255 pixel=16,216,194
# After Alt: the grid of 16 x 32 cells.
check sized.png rect=16,0,16,471,255 rect=0,96,639,96,255 pixel=8,100,209 pixel=9,16,42 \
  rect=15,201,15,230,255
# The right button kept the 8 x 8 font; FONTS\FONT.PIX came preset.
check again.png same=choose.png
# 40 cells of 16 x 32 a row from y 200: A (cell 33) at (528, 200), ~ (cell 94) at (224, 264).
check text.png $PANEL block=picture.png,528,200,543,231,300,300,0,0 \
  block=picture.png,224,264,239,295,316,300,0,0 rect=332,300,400,331,0
finish
