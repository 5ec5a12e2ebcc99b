# The colour picker: with Ctrl held (the window's Ctrl keys, a script's
# hold LCtrl), a left click takes the colour of the pixel under the pointer
# as the drawing colour, in the tools (the label's swatch shows it) and on
# the main screen, where the pointer may then leave the panel and the name
# line says which colour was taken.  The click draws nothing; without Ctrl a
# click draws as ever.
source "$(dirname "$0")/lib.bash" "$@"
# Colour 77 on the left half, 5 on the right; draw_colour starts at 31.
pixtool pix pic.pix 640 480 split77:5
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }

run_script 0 pic.pix <<'SCRIPT'
wait 50
key 1
hold LCtrl
click left 100 300
unhold LCtrl
mouse 400 100
wait 20
shot swatch.png
mouse 400 100
press left
mouse 600 100
release
wait 20
click right
wait 20
key 4
hold LCtrl
click left 500 400
unhold LCtrl
click left 100 400
wait 20
click right
wait 20
hold LCtrl
mouse 600 450
click left
unhold LCtrl
wait 20
shot main.png
key 1
mouse 400 200
press left
mouse 600 200
release
wait 20
click right
wait 50
shot after.png
key E
SCRIPT
# In LINE: the swatch beside the label "400-100" holds 77, and the line in
# the right half is drawn in it.
check swatch.png rect=58,1,61,6,77
check after.png rect=400,100,600,100,77 pixel=399,101,5
# In FILL: Ctrl took 5 from the right half, filling nothing there, and the
# click without Ctrl filled the left half with it.
# (The panel covers x 46-273, y 50-149 of the shots.)
check after.png rect=0,0,319,49,5 rect=0,150,319,479,5 rect=0,0,45,479,5 rect=274,0,319,479,5 pixel=500,400,5
# The main screen: the pointer beyond the panel took 5 again; the name line
# says so, and LINE then draws in 5 (the row at y 200 stays 5 in the right
# half, where the line would show any other colour).
check main.png text=60,57,8,8,$(codes 'DRAWING COLOUR 5'),main.png
check after.png rect=400,200,600,200,5
finish
