# CLEAR PIC (code 127) fills the picture with the palette's black; UNDO
# (Backspace) brings it back, and a second UNDO changes nothing.
source "$(dirname "$0")/lib.bash" "$@"
# The icon panel (and the cursor on it) stands at (50, 54) over the picture.
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 bands

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
code 127
wait 50
shot cleared.png
key Backspace
wait 50
shot undone.png
key Backspace
wait 50
shot undone_twice.png
key E
SCRIPT
check before.png $PANEL pattern=bands,640,480
# The test picture's palette has black (0,0,0) at index 0 only.
check cleared.png $PANEL uniform=0
check undone.png $PANEL same=before.png
check undone_twice.png $PANEL same=before.png
finish
