# Two programs saving into one folder at the same moment, many times over:
# each saves its own picture under its own name (and TMP.PIX, which both
# write), and keeps its session in one state folder.  Every file ends up
# whole and right, TMP.PIX is always one of the two pictures whole, nothing
# is left behind, and the sessions are whole and never mixed.
source "$(dirname "$0")/lib.bash" "$@"
pixfile() { /usr/bin/python3 "$HERE/pixfile.py" "$@" >/dev/null 2>&1; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
PAIRS=40
mkdir shared
pixtool pix a.pix 640 480 diagonal
pixtool pix b.pix 640 480 thirds ramp
# Each program opens its picture in the shared folder, where it saves.
cp a.pix shared/pa.pix && cp b.pix shared/pb.pix

{ echo "wait 50"; save_keys A.PIX; echo "key E"; } >save_a.txt
{ echo "wait 50"; save_keys B.PIX; echo "key E"; } >save_b.txt

for i in $(seq "$PAIRS"); do
  (cd shared && "$PIXORRA" --headless --keep-session --script ../save_a.txt PA.PIX >/dev/null 2>a.err) &
  (cd shared && "$PIXORRA" --headless --keep-session --script ../save_b.txt PB.PIX >/dev/null 2>b.err) &
  wait
  pixfile same shared/A.PIX a.pix || fail "pair $i: A.PIX is not picture A whole"
  pixfile same shared/B.PIX b.pix || fail "pair $i: B.PIX is not picture B whole"
  pixfile same shared/tmp.pix a.pix || pixfile same shared/tmp.pix b.pix || fail "pair $i: TMP.PIX is a mix"
  said="$(grep -hv 'pictures of an earlier run are kept' shared/a.err shared/b.err || true)"
  [ -z "$said" ] || fail "pair $i said: $said"
  rm -f shared/A.PIX shared/B.PIX
done
leftovers="$(ls -A shared | grep -v -x -e tmp.pix -e a.err -e b.err -e pa.pix -e pb.pix || true)"
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# Each run changed its slot's name: two kinds of session, every one whole;
# a repeated one takes its older twin's place, so two are left.
"$PIXORRA" --sessions >list.txt
grep -q damaged list.txt && { fail "a session is damaged:"; cat list.txt; }
[ "$(wc -l <list.txt)" = 2 ] || { fail "the sessions are not the two distinct ones:"; cat list.txt; }
grep -q '  A\.PIX  ' list.txt && grep -q '  B\.PIX  ' list.txt || { fail "the two sessions:"; cat list.txt; }
finish
