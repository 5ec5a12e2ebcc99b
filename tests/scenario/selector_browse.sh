# Moving through the file selector: PgDn over 40 entries down to the last one
# alone in the first row, a drive entered and Backspace staying in its root,
# a directory entered by a click and left by the right button, and a typed
# *.PCX pattern.  A "-" marks directory, parent and drive rows: its middle
# row is white at (88, y + 3) of each list row y = 60 + 8k.
source "$(dirname "$0")/lib.bash" "$@"
OUTSIDE="mouse 300 190"
# The shots go to the parent directory, out of the lists.

# Twelve more drives, A: to M:, all on one empty folder: the list shows
# the drives there are.
mkdir empty
for letter in A B D E F G H I J K L M; do export "PIXORRA_DRIVE_$letter=$WORK/empty"; done

# 24 files, with the script and the two output files 27, then ".." and the
# 12 other drives: 40 entries.
mkdir forty && cd forty
for i in $(seq 10 33); do : > "f$i.pix"; done
run_script 0 <<SCRIPT
wait 50
key L
$OUTSIDE
key PgDn
wait 50
shot ../page1.png
key PgDn
wait 50
shot ../page2.png
key PgDn
wait 50
shot ../page3.png
key Enter
wait 50
shot ../drive.png
key Backspace
wait 50
shot ../root.png
key Esc
wait 50
key E
SCRIPT
# Cursor 13, top 13: the bar in the first row, files below it.
check ../page1.png pixel=215,60,15 pixel=88,63,0 pixel=88,159,0
# Cursor 26, top 26: rows 0-12 are entries 26-38, the last file (STDOUT.TXT),
# "..", then the drives A: ... L:.
check ../page2.png pixel=215,60,15 pixel=88,63,0 pixel=88,71,255 pixel=88,159,255
# Cursor 39, top 39: M: alone in the first row, the rest as the artwork shows it.
check ../page3.png pixel=215,60,15 pixel=88,63,255 rect=84,68,217,165,0
# M: is empty: only the drives A: ... L:, and Backspace stays in its root.
check ../drive.png pixel=215,60,15 pixel=88,63,255 pixel=88,151,255 pixel=88,159,0
check ../root.png same=../drive.png
cd ..

mkdir browse && cd browse
: > a.pcx; : > b.pix; : > c.pcx
mkdir sub && : > sub/in.pix
run_script 0 <<SCRIPT
wait 50
key L
$OUTSIDE
wait 50
shot ../list.png
click left 120 63
$OUTSIDE
wait 50
shot ../sub.png
click right
$OUTSIDE
wait 50
shot ../parent.png
key Left
type *.pcx
key Enter
$OUTSIDE
wait 50
shot ../pcx.png
key Esc
wait 50
key E
SCRIPT
# SUB, A.PCX, B.PIX, C.PCX, SCRIPT.TXT, STDERR.TXT, STDOUT.TXT, "..", drives.
check ../list.png pixel=88,63,255 pixel=88,71,0 pixel=88,111,0 pixel=88,119,255
# In SUB: IN.PIX, "..", drives.
check ../sub.png pixel=215,60,15 pixel=88,63,0 pixel=88,71,255
# Back in the parent, as first shown but for the emptied name.
check ../parent.png ignore=84,44,234,54 same=../list.png
# *.PCX: SUB, A.PCX, C.PCX, "..", drives; the cursor on the first entry.
check ../pcx.png pixel=215,60,15 pixel=88,63,255 pixel=88,71,0 pixel=88,79,0 pixel=88,87,255
finish
