# LOAD and SAVE PICTURE through the file selector: SAVE then Esc still
# writes TMP.PIX; a typed name saves the slot under the name as typed, a long
# one too (capitals and blanks as typed, in its format); a file
# picked by two clicks loads back identical; both buttons cancel; an FLC
# loads as its last frame with the palette it left.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 diagonal
pixtool flc clip.flc

# Slot 1: save under typed names (Left: the name field, Right: the OK button).
# Slot 2: load COPY.PIX, the second file entry after CLIP.FLC, by two clicks on its row.
# Slot 3: both buttons cancel the load; then CLIP.FLC, typed and confirmed on OK.
run_script 0 pic.pix <<'SCRIPT'
wait 50
shot slot1.png
key S
wait 50
key Esc
wait 50
key S
key Left
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type copy.pix
key Right
key Enter
wait 50
key S
key Left
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type MyDrawing.bmp
key Right
key Enter
wait 50
key S
key Left
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type D O.T.S
key Right
key Enter
wait 50
key +
key L
wait 50
shot dialog.png
click left 120 71
wait 50
shot picked.png
click left 120 71
wait 50
shot slot2.png
key +
key L
wait 50
mouse 150 100
press both
release
wait 50
shot cancelled.png
key L
key Left
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type CLIP.FLC
key Right
key Enter
wait 200
shot slot3.png
key 1
wait 50
shot slot3_palette.png
click right
wait 50
key E
SCRIPT
[ -f tmp.pix ] || { echo "FAIL: no TMP.PIX after SAVE and Esc"; failures=$((failures + 1)); }
cmp -s tmp.pix copy.pix || { echo "FAIL: COPY.PIX is not the slot as TMP.PIX holds it"; failures=$((failures + 1)); }
# The names as typed, long, with capitals, blanks or several dots.
for f in MyDrawing.bmp "D O.T.S"; do
  [ -f "$f" ] || { echo "FAIL: no $f"; ls; failures=$((failures + 1)); }
done
[ "$(head -c 2 MyDrawing.bmp)" = "BM" ] || { echo "FAIL: MyDrawing.bmp is no BMP"; failures=$((failures + 1)); }
# The cursor bar on the first row, then on the clicked second row.
check dialog.png pixel=215,60,15 pixel=215,68,0
check picked.png pixel=215,60,0 pixel=215,68,15
check slot2.png $PANEL same=slot1.png
check cancelled.png $PANEL uniform=0
check slot3.png rect=0,0,319,49,9 rect=0,150,319,199,9 rect=0,0,45,199,9 rect=320,0,639,479,0 rect=0,200,319,479,0
check slot3_palette.png colour=9,2,61,4 colour=255,63,0,63
finish
