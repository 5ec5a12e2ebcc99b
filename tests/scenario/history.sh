# The undo history: Ctrl+Z (code 26) steps back, Ctrl+Y (code 25) forward,
# inside a tool and in the main loop; a new stroke after going back drops
# the steps ahead; UNDO (Backspace) keeps its single snapshot and is a step
# of its own; REDUCE PAL goes back; going back in slot 2 leaves slot 1 alone;
# the memory limit drops the oldest step.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 bands

# A LINE stroke from (100, Y) to (500, Y) (bands' colour there is not the
# drawing colour 31), then the pointer parked at (639, 479), where every shot
# inside the tool sees the cross-hair and the label alike.
park() { printf 'mouse 639 479\nwait 20\n'; }
stroke() { printf 'mouse 100 %d\npress left\nmouse 500 %d\nrelease\n' "$1" "$1"; park; }
back() { printf 'code 26\nwait 20\n'; }
forward() { printf 'code 25\nwait 20\n'; }
# What the cross-hair and the label cover in a shot of the parked tool.
CROSS="ignore=0,0,120,8 ignore=639,0,639,479 ignore=0,479,639,479"

# Three strokes go back one by one and forward again, inside LINE; a step
# too many either way changes nothing.
{ echo "wait 50"; echo "key 1"; park; echo "shot a0.png"
  for y in 300 320 340; do stroke $y; echo "shot a_$y.png"; done
  back; echo "shot b2.png"; back; echo "shot b1.png"; back; echo "shot b0.png"; back; echo "shot b00.png"
  forward; echo "shot c1.png"; forward; echo "shot c2.png"; forward; echo "shot c3.png"
  forward; echo "shot c33.png"
  echo "click right"; echo "key E"; } | run_script 0 pic.pix
check a_300.png differ=a0.png,401
check a_340.png differ=a0.png,1203
check b2.png same=a_320.png
check b1.png same=a_300.png
check b0.png same=a0.png
check b00.png same=a0.png
check c1.png same=a_300.png
check c2.png same=a_320.png
check c3.png same=a_340.png
check c33.png same=a_340.png

# A new stroke after two steps back drops the two steps ahead; in the main
# loop Ctrl+Z goes back as well.
{ echo "wait 50"; echo "key 1"; park
  for y in 300 320 340; do stroke $y; done
  back; back; echo "shot one.png"
  stroke 360; echo "shot other.png"
  forward; echo "shot after_forward.png"
  echo "click right"; echo "wait 20"; echo "shot main_other.png"
  back; echo "shot main_one.png"; back; echo "shot main_none.png"
  echo "key E"; } | run_script 0 pic.pix
check other.png differ=one.png,401
check after_forward.png same=other.png
check main_none.png $PANEL pattern=bands,640,480
check main_one.png $PANEL differ=main_none.png,401
check main_other.png $PANEL differ=main_one.png,401

# UNDO as ever: Backspace brings back the picture as LINE found it, however
# many strokes, and a second Backspace changes nothing more; Ctrl+Z then
# steps back over the UNDO to the two strokes.
{ echo "wait 50"; echo "key 1"; park; echo "shot u0.png"
  stroke 300; stroke 320; echo "shot u2.png"
  echo "key Backspace"; echo "wait 20"; echo "shot undo1.png"
  echo "key Backspace"; echo "wait 20"; echo "shot undo2.png"
  back; echo "shot stepped.png"
  echo "click right"; echo "key E"; } | run_script 0 pic.pix
check undo1.png same=u0.png
check undo2.png same=u0.png
check stepped.png same=u2.png

# REDUCE PAL to 4 colours changes the palette only; Ctrl+Z in the main loop
# brings the old palette back, Ctrl+Y the reduced one (seen inside LINE,
# which shows the picture's own palette).
{ echo "wait 50"; echo "key 1"; park; echo "shot p0.png"; echo "click right"
  echo "key R"; echo "type 4"; echo "key Enter"; echo "wait 20"
  echo "key 1"; park; echo "shot p_reduced.png"; echo "click right"
  back; echo "key 1"; park; echo "shot p_back.png"; echo "click right"
  forward; echo "key 1"; park; echo "shot p_forward.png"; echo "click right"
  echo "key E"; } | run_script 0 pic.pix
check p_reduced.png $CROSS same=p0.png colour=4,63,0,63
check p_back.png same=p0.png palette=p0.png
check p_forward.png palette=p_reduced.png

# Going back in slot 2 leaves slot 1's stroke where it is.
{ echo "wait 50"; echo "key 1"; park; stroke 300; echo "shot s1.png"; echo "click right"
  echo "key +"; echo "key 1"; park; stroke 320; back; echo "shot s2.png"; echo "click right"
  echo "key -"; echo "key 1"; park; echo "shot s1_again.png"; echo "click right"
  echo "key E"; } | run_script 0 pic.pix
check s1_again.png same=s1.png
check s2.png $CROSS uniform=0

# Every command that changes the picture is one step of its own: after each
# row's change and then a FREEHAND stroke elsewhere, one Ctrl+Z in the main
# loop takes away only the stroke, a second one the change, and two Ctrl+Y
# make both again (pixels and palette, seen inside LINE).  The copies go from
# slot 2 into slot 1.
pixtool pix other.pix 640 480 diagonal
view() { printf 'key 1\n'; park; printf 'shot %s\nclick right\nwait 20\n' "$1"; }
STROKE='key 0\nmouse 600 100\npress left\nmouse 620 130\nrelease\nclick right'
while IFS='|' read -r name change; do
  [ -n "$name" ] || continue
  { echo "wait 50"; view before.png; echo -e "$change"; echo "wait 20"; view changed.png
    echo -e "$STROKE"; echo "wait 20"; view stroked.png
    back; view back1.png; back; view back2.png; forward; forward; view forward2.png; echo "key E"; } |
    run_script 0 pic.pix
  before_row=$failures
  if pixtool expect changed.png $CROSS same=before.png palette=before.png >/dev/null; then
    echo "FAIL: changed nothing"; failures=$((failures + 1))
  fi
  check back1.png $CROSS same=changed.png palette=changed.png
  check back2.png $CROSS same=before.png palette=before.png
  check forward2.png $CROSS same=stroked.png palette=stroked.png
  [ "$failures" = "$before_row" ] || echo "  (in the row $name)"
done <<'TABLE'
FREEHAND|key 0\nmouse 600 400\npress left\nmouse 620 430\nrelease\nclick right
BOX|key 2\nmouse 560 380\npress left\nmouse 600 420\nrelease\nclick right
ELLIPSE|key 3\nmouse 580 400\npress left\nmouse 600 420\nrelease\nclick right
FILL|key 4\nclick left 600 405\nclick right
SPRAY|key 5\nmouse 500 400\npress left\nmouse 520 420\nrelease\nmouse 560 400\npress left\nwait 30\nrelease\nclick right
ANTIALIASING|key A\nmouse 300 300\npress left\nmouse 600 460\nrelease\nclick right
LENS|key Enter\nclick left 500 300\nclick left 5 5\npress both\nrelease\nwait 20\nclick right
TEXT|key T\nmouse 500 400\ntype AB\nkey Enter\nclick right
TEXT stamp|key T\nmouse 500 400\ntype AB\nclick left 500 400\nclick right
GET/CUT BLOCK paste|key Tab\nmouse 500 300\npress left\nmouse 540 340\nrelease\nclick left 560 400\nclick right
GET/CUT BLOCK cut|key Tab\nmouse 500 300\npress left\nmouse 540 340\nalt down\nrelease\nwait 20\nalt up\nclick right
PALETTE MENU|key Space\nkey 7\nkey 7\nkey 2\nkey Esc
MERGE PAL WITH PIC|key M\ntype 1\nkey Enter
COPY PAL TO PIC|key +\nkey /\ntype 1\nkey Enter\nkey -
COPY PIC TO PIC|key +\nkey *\ntype 1\nkey Enter\nkey -
CLEAR PIC|code 127
LOAD|key L\nkey Left\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\ntype OTHER.PIX\nkey Right\nkey Enter\nwait 50
TABLE

# The memory limit: a cleared diagonal does not pack, so each of CLEAR PIC,
# UNDO, CLEAR PIC, UNDO is a step of 307 200 bytes.  With 1 MiB for all
# steps the first goes when the fourth comes: four steps back then end at
# the cleared picture; with the default limit at the picture itself.
pixtool pix diagonal.pix 640 480 diagonal
limit_script() {
  { echo "wait 50"; echo "code 127"; echo "key Backspace"; echo "code 127"; echo "key Backspace"
    back; back; back; back; echo "shot $1"; echo "key E"; }
}
limit_script limited.png | PIXORRA_HISTORY_MIB=1 run_script 0 diagonal.pix
limit_script unlimited.png | run_script 0 diagonal.pix
check limited.png $PANEL uniform=0
check unlimited.png $PANEL pattern=diagonal,640,480
finish
