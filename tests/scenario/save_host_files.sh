# SAVE PICTURE, SAVE ASMSPRITES and SAVE GETBLOCKS over the host's own kind
# of files: a read-only file is left as it is (no temporary file either), a
# symbolic link keeps pointing at its file, which takes the new picture, and
# a replaced file keeps its permission bits.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 bands
mkdir store
echo "locked" > locked.pix; chmod 444 locked.pix
echo "locked" > locked.asm; chmod 444 locked.asm
printf 'locked\r\n' > locked.txt; chmod 444 locked.txt
echo "old" > store/target.pcx; chmod 640 store/target.pcx
ln -s store/target.pcx link.pcx
echo "old" > private.bmp; chmod 600 private.bmp

# saving NAME: SAVE PICTURE under a typed name (the proposed name cleared first).
saving() {
  printf 'key S\nwait 50\nkey Left\n'
  for _ in $(seq 12); do echo "key Backspace"; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}
# refused KEY NAME: SAVE ASMSPRITES or SAVE GETBLOCKS onto a read-only file,
# which ends the command at once: no rectangles to mark.
refused() {
  printf 'key %s\nwait 50\nkey Left\ntype %s\nkey Right\nkey Enter\nwait 50\n' "$1" "$2"
}
{
  echo "wait 50"
  saving LOCKED.PIX
  saving LINK.PCX
  saving PRIVATE.BMP
  refused G LOCKED.ASM
  refused P LOCKED.TXT
  echo "shot after.png"; echo "key E"
} > saves.txt
# The program ends at "key E" only if every command ended as expected (in a
# rectangle to mark, E does nothing and the script runs out).
run_script 0 pic.pix < saves.txt

[ "$(cat locked.pix)" = locked ] && [ "$(cat locked.asm)" = locked ] && [ "$(cat locked.txt)" = $'locked\r' ] ||
  { echo "FAIL: a read-only file changed"; failures=$((failures + 1)); }
[ "$(stat -c %a locked.pix)" = 444 ] || { echo "FAIL: locked.pix lost its mode"; failures=$((failures + 1)); }
[ -L link.pcx ] && [ "$(readlink link.pcx)" = store/target.pcx ] ||
  { echo "FAIL: link.pcx is no longer the link"; failures=$((failures + 1)); }
[ "$(head -c 1 store/target.pcx | od -An -tu1 | tr -d ' ')" = 10 ] ||
  { echo "FAIL: the link's file does not hold a PCX"; failures=$((failures + 1)); }
[ "$(stat -c %a store/target.pcx)" = 640 ] || { echo "FAIL: target.pcx lost its mode"; failures=$((failures + 1)); }
[ "$(head -c 2 private.bmp)" = BM ] && [ "$(stat -c %a private.bmp)" = 600 ] ||
  { echo "FAIL: private.bmp not saved with its mode"; failures=$((failures + 1)); }
leftovers="$(ls -A . store | grep -i -e '\$\$' -e '^\.pixorra' || true)"
[ -z "$leftovers" ] || { echo "FAIL: left behind: $leftovers"; failures=$((failures + 1)); }
finish
