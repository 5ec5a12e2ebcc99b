# The number prompts of COPY PIC TO PIC, COPY PAL TO PIC, MERGE PAL WITH PIC
# and REDUCE PAL: Esc, or Enter on an empty line, changes nothing (REDUCE no
# longer drops every colour); a typed 0 still reduces to no colours.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
pixtool pix pic.pix 640 480 bands black7

run_script 0 pic.pix <<'SCRIPT'
wait 50
key +
wait 20
shot slot2_before.png
key Space
wait 20
shot pal2_before.png
key Esc
key -
key Space
wait 20
shot pal_before.png
key Esc
key R
key Enter
key R
type 12
key Esc
key M
key Esc
key M
key Enter
key *
type 2
key Esc
key *
key Enter
key /
type 2
key Esc
key /
key Enter
wait 20
key Space
wait 20
shot pal_after.png
key Esc
key +
wait 20
shot slot2_after.png
key Space
wait 20
shot pal2_after.png
key Esc
key -
key R
type 0
key Enter
key Space
wait 20
shot pal_zero.png
key Esc
key E
SCRIPT
check pal_after.png palette=pal_before.png same=pal_before.png
check slot2_after.png $PANEL same=slot2_before.png uniform=0
check pal2_after.png palette=pal2_before.png
check pal_before.png colour=7,0,0,0 colour=20,60,61,62
check pal_zero.png colour=0,63,0,63 colour=7,63,0,63 colour=255,63,0,63
finish
