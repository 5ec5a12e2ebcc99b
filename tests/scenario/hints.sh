# The label of the tools reads on every picture (white_index on the darkest
# entry, the drawing colour in a swatch beside it), and the modes whose keys
# nobody would guess name them on a hint line: a block paste beside the
# label, the lens view under its palette strip (in the 640-wide modes); a
# take started from inside a paste shows no paste hint.
source "$(dirname "$0")/lib.bash" "$@"
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
# The greys palette: 0 is black, 63 the first white; draw_colour starts at 31.
pixtool pix black.pix 640 480 fill0 greys
pixtool pix white.pix 640 480 fill63 greys
for picture in black white; do
  run_script 0 $picture.pix <<'SCRIPT'
wait 50
key 1
mouse 123 45
wait 20
shot label.png
key +
wait 20
shot plus.png
click right
wait 20
key E
SCRIPT
  base=$([ $picture = black ] && echo 0 || echo 63)
  # "123-45" in white (63) on black (0), then the swatch: a dark pixel, the
  # frame in white, the colour inside, a dark pixel; a dark row under it.
  check label.png text=0,0,8,8,$(codes 123-45),0,63,0
  check label.png rect=48,0,48,8,0 rect=49,0,56,0,63 rect=49,7,56,7,63 rect=50,1,55,6,31 rect=57,0,57,8,0
  check label.png rect=48,8,57,8,0 pixel=58,3,$base pixel=20,8,$base
  check plus.png rect=50,1,55,6,32
done

pixtool pix pic.pix 640 480 diagonal
run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key Tab
mouse 280 230
press left
mouse 360 290
release
wait 20
mouse 300 300
wait 20
shot paste.png
key Esc
wait 50
shot nested_take.png
click right
wait 20
click right
wait 20
key Enter
mouse 300 300
click left
wait 20
mouse 400 250
wait 20
shot lens.png
press both
release
wait 20
click right
wait 20
click right
wait 20
key E
SCRIPT
# The right button cancels the take inside the paste, which then pastes the
# block held as an object until the next right button; the lens runs from
# the outer paste, which the last right button ends.
# The ramp palette: darkest 0, white_index 63.
check paste.png text=0,0,8,8,$(codes 300-300),0,63,0 text=80,0,8,8,$(codes 'ALT: ADD, RIGHT: DONE'),0,63,0
# The take inside the paste: its label, and the picture where the hint was.
check nested_take.png text=0,0,8,8,$(codes 300-300),0,63,0
check nested_take.png ignore=0,0,79,8 ignore=300,0,300,479 pattern=diagonal,640,8
# The lens view at the top left, and under its strip the keys of the view.
check lens.png text=0,200,8,8,$(codes 'SPACE, ESC: AIM. ESC WHILE AIMING: LEAVE'),0,63,0
finish
