# TEXT/ZOOM-ALT- ("T"): typed text keeps its case and is committed with Enter
# at the pointer, which moves 8 pixels down; an empty Enter only moves; ESC
# and Backspace edit the line; Up types H; a code of 128 or more keeps an
# empty cell; the left button stamps and the right button drops the rest.
# ALT zooms the cells from the anchor: 2 pixels left of or above it, the low
# 8 bits of 300, and the size stays for the next use.
source "$(dirname "$0")/lib.bash" "$@"
# The panel, its name line, tooltip and cursor: where start-up puts it, and the middle of the screen.
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
# The decimal codes of a text, joined by ":".
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
pixtool pix pic.pix 640 480 diagonal

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key T
mouse 300 20
wait 20
key A
key b
wait 20
shot typed.png
key Enter
wait 20
shot entered.png
key Enter
type xyz
key Esc
type AB
key Backspace
key Enter
key Up
key Enter
key A
code 200
key B
key Enter
mouse 500 20
key Q
wait 20
click left
wait 20
mouse 560 100
wait 20
click right
wait 50
shot typed_lines.png
key T
mouse 100 400
key Z
wait 20
alt down
wait 20
mouse 116 424
wait 20
shot zoom.png
alt up
mouse 100 400
wait 20
key Enter
mouse 200 330
key Z
wait 20
alt down
wait 20
mouse 150 300
wait 20
alt up
mouse 200 330
wait 20
key Enter
mouse 100 440
key Z
wait 20
alt down
wait 20
mouse 400 450
wait 20
alt up
mouse 100 440
wait 20
key Enter
click right
wait 50
key T
mouse 500 400
key W
wait 20
key Enter
click right
wait 50
shot zoomed.png
key E
SCRIPT
# The preview at the anchor: the label in white_index (63) on the darkest
# entry (0) of the ramp palette, and the cross-hair that leaves the anchor free.
LABEL="0,63,0"
check typed.png text=0,0,8,8,$(codes 300-20),$LABEL
check typed.png pixel=300,19,63 pixel=299,20,63 pixel=300,28,63 pixel=301,20,63 pixel=300,20,$(((300 + 40) % 255 + 1))
check entered.png text=0,0,8,8,$(codes 300-28),$LABEL pixel=300,27,63 pixel=299,28,63
# Lines at y = 20 (Ab), 28 (nothing), 36 (A), 44 (H from Up), 52 (A, an empty cell, B).
check typed_lines.png text=300,20,8,8,$(codes Ab),before.png
check typed_lines.png text=300,28,8,8,$(codes '   '),before.png
check typed_lines.png text=300,36,8,8,$(codes 'A  '),before.png
check typed_lines.png text=300,44,8,8,$(codes H),before.png
check typed_lines.png text=300,52,8,8,65:200:66,before.png
check typed_lines.png text=500,20,8,8,$(codes Q),before.png
check typed_lines.png $PANEL within=300,20,507,59,before.png
# The label shows the anchor while zooming, and beside it the cell size; the
# cells are 16 x 24, then 2 x 2 (pointer left of and above the anchor), then
# 300 mod 256 = 44 wide and 10 high, which the next use keeps.  Before Alt,
# the hint says how to zoom.
check typed.png text=80,0,8,8,$(codes 'HOLD ALT AND MOVE: TEXT SIZE'),$LABEL
check zoom.png text=0,0,8,8,$(codes 100-400),$LABEL text=80,0,8,8,$(codes 'TEXT SIZE 16-24'),$LABEL
check zoom.png pixel=100,399,63 pixel=101,400,63
check zoomed.png text=100,400,16,24,$(codes Z),before.png
check zoomed.png text=200,330,2,2,$(codes Z),before.png
check zoomed.png text=100,440,44,10,$(codes Z),before.png
check zoomed.png text=500,400,44,10,$(codes W),before.png
check zoomed.png $PANEL ignore=100,400,143,449 ignore=200,330,201,331 ignore=500,400,543,409 same=typed_lines.png
finish
