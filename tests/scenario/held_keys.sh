# A key held inside a tool: the block keys start commands with frame loops of
# their own, which take the same keys again.  After 100 000 presses the
# program still runs, every command started this way ends with a right click
# of its own, and at most four of them run one inside the other.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 bands

# presses N KEY... : N key lines cycling through the keys.
presses() {
  local n="$1"; shift
  python3 -c '
import sys
n, keys = int(sys.argv[1]), sys.argv[2:]
sys.stdout.write("".join(keys[i % len(keys)] + "\n" for i in range(n)))' "$n" "$@"
}
# clicks N : N right clicks, each followed by a pause.
clicks() { for _ in $(seq "$1"); do echo "click right"; echo "wait 20"; done; }

# No block taken yet: Esc, Z, D, < and > each begin with a take.  The first
# four nest (GET/CUT, ZOOM, ROTATE, MIRROR, each in its take's rectangle);
# the rest are dropped.  Unwinding: MIRROR's take (1), ROTATE's take and
# loop (2), ZOOM's take and loop (2), GET/CUT's take (1), FREEHAND (1).
{
  echo "wait 50"; echo "shot before.png"
  echo "key 0"; echo "mouse 300 300"
  presses 100000 "key Esc" "key Z" "key D" "key <" "key >" "ext 72" "ext 75" "ext 77" "ext 80"
  clicks 7
  echo "wait 50"; echo "shot after.png"; echo "key E"
} > keys.txt
run_script 0 pic.pix < keys.txt
check after.png same=before.png

# A block taken: Z resizes it in a loop that takes keys, Esc takes a new
# one, the arrows mirror it at once.  Unwinding: ZOOM (1), GET/CUT's take
# and paste loop (2), ZOOM (1), GET/CUT (2), FREEHAND (1).
{
  echo "wait 50"; echo "key Tab"; echo "mouse 100 100"; echo "press left"; echo "mouse 139 119"
  echo "release"; echo "wait 20"; echo "click right"; echo "mouse 300 300"; echo "wait 50"
  echo "shot taken.png"
  echo "key 0"; echo "mouse 300 300"
  presses 100000 "key Z" "key Esc" "ext 75" "ext 80"
  clicks 7
  echo "wait 50"; echo "shot after.png"; echo "key E"
} > block.txt
run_script 0 pic.pix < block.txt
check after.png same=taken.png
finish
