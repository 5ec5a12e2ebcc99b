# CLEAR PIC (code 127) fills the picture with the palette's black; UNDO
# (Backspace) brings it back, and a second UNDO changes nothing.  A picture
# of the command line is UNDO's snapshot: Backspace right after it leaves it,
# after a line brings it back as it came in; after LOAD, Backspace brings
# back the picture from before it.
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

pixtool pix other.pix 640 480 thirds
# The selector's name field (Left), the old name rubbed out, a new one, OK.
load() { printf 'key L\nkey Left\n'; for i in $(seq 12); do echo "key Backspace"; done; printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"; }
line() { printf 'key 1\nmouse 100 300\npress left\nmouse 500 300\nrelease\nclick right\nwait 20\n'; }
{ echo "wait 50"; echo "key Backspace"; echo "wait 20"; echo "shot at_once.png"
  line; echo "key Backspace"; echo "wait 20"; echo "shot after_line.png"
  load OTHER.PIX; echo "shot loaded.png"; echo "key Backspace"; echo "wait 20"; echo "shot after_load.png"
  echo "key E"; } | run_script 0 pic.pix
check at_once.png $PANEL pattern=bands,640,480
check after_line.png $PANEL pattern=bands,640,480
check loaded.png $PANEL pattern=thirds,640,480
check after_load.png $PANEL pattern=bands,640,480
finish
