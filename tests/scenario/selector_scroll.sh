# The file selector's arrows and scroll bar by mouse over a list of 40
# entries: each arrow click moves the cursor one row and the top row with it
# at the edges; a click on the bar above or below the thumb row pages, on it
# does nothing; a click below the last entry is ignored, one on an entry takes
# it; the mouse wheel moves the list three rows a notch, no further than its
# last page, the cursor kept in view.  Every shot is checked row by row:
# which entry each of the 13 rows shows and which row holds the highlight bar.
source "$(dirname "$0")/lib.bash" "$@"
OUTSIDE="mouse 300 190"
UP="click left 227 64"
DOWN="click left 227 157"
# The scroll bar (y 72-152) in the middle of the row r = (y - 60) / 8.
bar() { echo "click left 227 $((64 + 8 * $1))"; }
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }

# The 40 entries: 24 files, the script and the two output files, "..", and
# the 12 drives other than C: (A: to M:, all on one empty folder).  The
# shots go to the parent directory.
mkdir empty
for letter in A B D E F G H I J K L M; do export "PIXORRA_DRIVE_$letter=$WORK/empty"; done
entries=()
for i in $(seq 10 33); do entries+=("F$i.PIX"); done
entries+=(SCRIPT.TXT STDERR.TXT STDOUT.TXT .. A: B:)
for d in D E F G H I J K L M; do entries+=("$d:"); done

# view SHOT TOP CURSOR: row k shows entry TOP + k, padded to 14 characters,
# on the colour-15 bar when it is the cursor and on black cells otherwise;
# rows past the last entry stay black as the artwork has them.
view() {
  local shot="$1" top="$2" cursor="$3" args=() k i y
  for k in $(seq 0 12); do
    i=$((top + k)); y=$((60 + 8 * k))
    if [ "$i" -ge "${#entries[@]}" ]; then
      args+=("rect=92,$y,215,$((y + 7)),0")
    else
      args+=("text=92,$y,8,8,$(codes "$(printf '%-14s' "${entries[$i]}")"),$([ "$i" = "$cursor" ] && echo 15 || echo 0)")
    fi
  done
  check "$shot" "${args[@]}"
}

mkdir forty && cd forty
for i in $(seq 10 33); do : > "f$i.pix"; done
run_script 0 <<SCRIPT
wait 50
key L
$OUTSIDE
wait 50
shot ../start.png
$UP
$OUTSIDE
wait 50
shot ../up_at_first.png
$DOWN
$OUTSIDE
wait 50
shot ../down1.png
$(for i in $(seq 12); do echo "$DOWN"; done)
$OUTSIDE
wait 50
shot ../down13.png
$UP
$OUTSIDE
wait 50
shot ../up1.png
$(for i in $(seq 11); do echo "$UP"; done)
$OUTSIDE
wait 50
shot ../up12.png
$UP
$OUTSIDE
wait 50
shot ../up13.png
$(bar 1)
$OUTSIDE
wait 50
shot ../bar_on_thumb0.png
$(bar 5)
$OUTSIDE
wait 50
shot ../bar_page1.png
$(bar 4)
$OUTSIDE
wait 50
shot ../bar_on_thumb13.png
$(bar 10)
$OUTSIDE
wait 50
shot ../bar_page2.png
$(bar 8)
$OUTSIDE
wait 50
shot ../bar_on_thumb26.png
$(bar 11)
$OUTSIDE
wait 50
shot ../bar_page3.png
$(bar 11)
$OUTSIDE
wait 50
shot ../bar_on_thumb39.png
$(bar 1)
$OUTSIDE
wait 50
shot ../bar_back.png
$(bar 11)
$OUTSIDE
$UP
$OUTSIDE
wait 50
shot ../last_two.png
click left 120 100
$OUTSIDE
wait 50
shot ../below_last.png
click left 120 68
$OUTSIDE
wait 50
shot ../drive.png
key Esc
wait 50
key L
$OUTSIDE
wheel down
wheel down
wait 50
shot ../wheel_down2.png
wheel up
wait 50
shot ../wheel_up1.png
$(for i in $(seq 20); do echo "wheel down"; done)
wait 50
shot ../wheel_end.png
key Esc
wait 50
key E
SCRIPT
cd ..

view start.png 0 0
# The up arrow on the first entry changes nothing.
check up_at_first.png same=start.png
view down1.png 0 1
# The 13th step down takes the top row along: entries 1-13, the cursor last.
view down13.png 1 13
view up1.png 1 12
view up12.png 1 1
# Above the top row: the top row follows the cursor back up.
view up13.png 0 0
# The thumb row t = 11 x cursor / 40 + 1: 1 at cursor 0, 4 at 13, 8 at 26,
# 11 at 39; a click on it does nothing, below it pages down, above it up.
check bar_on_thumb0.png same=start.png
view bar_page1.png 13 13
check bar_on_thumb13.png same=bar_page1.png
view bar_page2.png 26 26
check bar_on_thumb26.png same=bar_page2.png
view bar_page3.png 39 39
check bar_on_thumb39.png same=bar_page3.png
view bar_back.png 26 26
# Up from the last entry alone in the first row: L: and M:, the rest empty.
view last_two.png 38 38
# A click on an empty row below the last entry selects nothing.
check below_last.png same=last_two.png
# A click on M: enters its root.
check drive.png text=86,37,8,8,$(codes "$(printf '%-18s' 'M:\*.*')"),0
# Two notches down: rows 6-18, the cursor carried along to the top row; one
# up: rows 3-15, the cursor where it was; far down: the last page, 27-39.
view wheel_down2.png 6 6
view wheel_up1.png 3 6
view wheel_end.png 27 27
finish
