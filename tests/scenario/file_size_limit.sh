# Saving under a file-size limit (ulimit -f): a file that would grow past it
# is not written, the program goes on and says why, the file of that name
# keeps its old contents and no temporary file is left; a file that stays
# below the limit is written as usual.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 diagonal
pixtool pix flat.pix 640 480 flat
echo "old picture" > old.pix
echo "old bitmap" > old.bmp
echo "old sprites" > old.asm
# A block list of 4000 entries, about 100 KB.
{
  printf 'File saved by Pixorra Save-Blocks!\r\n4000, 1\r\n'
  for i in $(seq 4000); do printf '#####\r\nPIC.PIX\r\n%d, 1 - 20, 30\r\n' "$i"; done
} > old.txt
cp old.pix old.pix.want; cp old.bmp old.bmp.want; cp old.asm old.asm.want; cp old.txt old.txt.want

# saving NAME: SAVE PICTURE under a typed name (the proposed name cleared first).
saving() {
  printf 'key S\nwait 50\nkey Left\n'
  for _ in $(seq 12); do echo "key Backspace"; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}
# exporting KEY NAME: SAVE ASMSPRITES or SAVE GETBLOCKS of one rectangle over the whole screen.
exporting() {
  printf 'key %s\nwait 50\nkey Left\ntype %s\nkey Right\nkey Enter\nwait 50\n' "$1" "$2"
  printf 'mouse 0 0\npress left\nmouse 639 479\nrelease\nwait 20\nclick right\nwait 50\n'
}
{
  echo "wait 50"
  saving OLD.PIX
  saving OLD.BMP
  exporting G OLD.ASM
  exporting P OLD.TXT
  echo "shot after.png"
  echo "key E"
} > limited.txt

# 64 KB: every one of these files would be larger (the picture does not pack: 300 KB).
(ulimit -f 64; exec "$PIXORRA" --headless --script limited.txt pic.pix >stdout.txt 2>stderr.txt)
status=$?
[ "$status" = 0 ] || { echo "FAIL: exit status $status under the limit"; cat stderr.txt; failures=$((failures + 1)); }
[ -f after.png ] || { echo "FAIL: the program did not go on after the failed saves"; failures=$((failures + 1)); }
for f in old.pix old.bmp old.asm old.txt; do
  cmp -s "$f" "$f.want" || { echo "FAIL: $f changed"; failures=$((failures + 1)); }
done
leftovers="$(ls -A | grep -i -e '\$\$' -e '^tmp\.pix$' -e '^\.pixorra' || true)"
[ -z "$leftovers" ] || { echo "FAIL: left behind: $leftovers"; failures=$((failures + 1)); }
[ "$(grep -c 'not saved: the file would pass the file-size limit' stderr.txt)" = 6 ] ||
  { echo "FAIL: not every failed save said why:"; cat stderr.txt; failures=$((failures + 1)); }

# A picture that packs small fits under the same limit.
{ echo "wait 50"; saving small.pix; echo "key E"; } > small.txt
(ulimit -f 64; exec "$PIXORRA" --headless --script small.txt flat.pix >stdout.txt 2>stderr.txt)
status=$?
[ "$status" = 0 ] || { echo "FAIL: exit status $status for the small save"; failures=$((failures + 1)); }
[ -s small.pix ] && [ -s tmp.pix ] || { echo "FAIL: the small picture was not saved"; failures=$((failures + 1)); }
finish
