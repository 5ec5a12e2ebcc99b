# A name typed into the file selector's name field and taken with Enter: a
# new name saves under it at once (the second Enter then opens the lens, as
# in the main loop); an existing file's name puts the cursor on its entry, and
# a second Enter saves over it; a pattern rereads the list; a click on the
# name field with a new name in it saves too.  The field shows a caret while
# it is typed into, Ctrl+Backspace empties it, and a name with capitals and
# blanks is the host file's name as typed, the slot taking its 8.3 alias.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 diagonal
pixtool pix old.pix 640 480 bands
mkdir SUBDIR

clear_name='key Backspace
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
key Backspace'

run_script 0 pic.pix <<SCRIPT
wait 50
key S
key Left
$clear_name
type fresh.pix
key Enter
key Enter
wait 50
shot lens.png
click right
wait 50
key S
key Left
$clear_name
type OLD.PIX
key Enter
wait 20
shot found.png
key Enter
wait 50
key S
key Left
$clear_name
type subdir
key Enter
wait 20
shot directory.png
key Esc
wait 50
key S
key Left
$clear_name
type *.PCX
key Enter
wait 20
shot pattern.png
key Esc
wait 50
key S
key Left
$clear_name
type clicked.pix
click left 150 48
wait 50
key S
key Left
mouse 300 190
wait 20
shot caret.png
code 127
type My Holiday 2024.png
key Enter
wait 50
key S
wait 20
shot alias.png
key Esc
wait 50
key E
SCRIPT
[ -f "My Holiday 2024.png" ] || { echo "FAIL: no host file 'My Holiday 2024.png':"; ls; failures=$((failures + 1)); }
# The caret after CLICKED.PIX on the name field's bar: a line of the glyphs'
# white with their shadow right of it.
check caret.png text=86,45,8,8,67:76:73:67:75:69:68:46:80:73:88,15 rect=174,45,174,51,255 rect=175,46,175,52,32
check alias.png text=86,45,8,8,77:89:72:79:76:73:126:49:46:80:78:71,0
for f in fresh.pix old.pix clicked.pix; do
  [ -f "$f" ] || { echo "FAIL: $f was not written"; failures=$((failures + 1)); continue; }
  cmp -s "$f" tmp.pix || { echo "FAIL: $f is not the picture (TMP.PIX)"; failures=$((failures + 1)); }
done
[ -e SUBDIR/subdir ] || [ -e subdir.pix ] && { echo "FAIL: a directory's name saved a file"; failures=$((failures + 1)); }
ls ./*.pcx ./*.PCX 2>/dev/null && { echo "FAIL: the pattern saved a file"; failures=$((failures + 1)); }
# After the save the second Enter is LENS: the picture with the magnifier box.
check lens.png ignore=250,125,325,180 pattern=diagonal,640,480
# Found: the name field shows OLD.PIX, the list starts at its entry with the
# cursor bar on it.
check found.png text=86,45,8,8,79:76:68:46:80:73:88,0 text=92,60,8,8,79:76:68:46:80:73:88,15
# A directory's name leaves the dialog open with the cursor on the first
# entry, the name as typed.
check directory.png text=86,45,8,8,115:117:98:100:105:114,0 text=92,60,8,8,83:85:66:68:73:82,15
# The pattern: no file entries, the name field empty.
check pattern.png text=86,169,8,8,48,0 text=86,45,8,8,32:32:32,0
finish
