# A save that fails says so on the panel's name line in the menu colours
# and on standard error, keeps the old file and the slot's name, and leaves
# no temporary: a folder that does not exist, a read-only file, a folder or
# a FIFO under the name, a full disk and a read-only mount (where a small
# file system can be mounted), a read-only folder (as another user when
# run as root).  Links planted inside the drive under the old temporaries'
# names and under TMP.PIX, in upper and lower case, are never followed.
source "$(dirname "$0")/lib.bash" "$@"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
pixtool pix pic.pix 640 480 diagonal

# SAVE PICTURE under a typed name, the shot after it, a command (DRAW FILLED
# twice) that drops the notice, and the shot after that.
save_and_shoot() {
  printf 'wait 50\nshot before.png\n'
  save_keys "$1"
  printf 'mouse 300 300\nwait 20\nshot saved.png\nkey ,\nkey ,\nwait 20\nshot next.png\nkey E\n'
}
# The name line (the panel at 50, 54) shows TEXT on black cells, from where
# the name starts, or moved left to end at the panel's frame when longer.
notice_shows() {
  local width=$((${#1} * 8))
  check saved.png "text=$((width <= 210 ? 60 : 268 - width)),57,8,8,$(codes "$1"),0"
}
# Only these files in the folder: no temporary left.
only() {
  local got
  got="$(ls -A "$1" | tr '\n' ' ')"
  [ "$got" = "$2" ] || fail "in $1: '$got', expected '$2'"
}

# A successful save: the name line shows the new name, the file is there.
save_and_shoot NEW.PIX | run_script 0 pic.pix
pixtool expect saved.png "text=60,57,8,8,$(codes NEW.PIX),0" >/dev/null && fail "a successful save showed a notice"
check saved.png ignore=0,0,639,56 ignore=0,65,639,479 differ=before.png,1+
[ -s NEW.PIX ] || fail "NEW.PIX was not saved"
cp saved.png saved_ok.png
rm -f NEW.PIX tmp.pix

# Each failure: its notice, its line on standard error, nothing written, and
# the slot's name kept (the name line after the next command as before).
mkdir dir.pix
mkfifo fifo.pix
echo locked >locked.pix && chmod 0444 locked.pix
while IFS='|' read -r name notice said; do
  save_and_shoot "$name" | run_script 0 pic.pix
  notice_shows "$notice"
  expect_text stderr.txt "not saved: $said"
  check next.png same=before.png
  check saved.png differ=saved_ok.png,1+
done <<'CASES'
NOSUCH\NEW.PIX|NOT SAVED: NO SUCH FOLDER|the folder does not exist
LOCKED.PIX|NOT SAVED: FILE READ-ONLY|the file is read-only
DIR.PIX|NOT SAVED: NOT A FILE|a folder or a special file has that name
FIFO.PIX|NOT SAVED: NOT A FILE|a folder or a special file has that name
CASES
# The exports say so too, before anything is marked.
for key in G P; do
  printf 'wait 50\nkey %s\nwait 50\nkey Left\ntype NOSUCH\\OUT.TXT\nkey Right\nkey Enter\nwait 50\nmouse 300 300\nwait 20\nshot saved.png\nkey E\n' "$key" |
    run_script 0 pic.pix
  notice_shows "NOT SAVED: NO SUCH FOLDER"
  expect_text stderr.txt "not saved: the folder does not exist"
done
[ "$(cat locked.pix)" = locked ] || fail "locked.pix changed"
[ -d dir.pix ] && [ -p fifo.pix ] || fail "the folder or the FIFO under the name changed"
leftovers="$(ls -A | grep -e '^\.pixorra' -e '\$\$' || true)"
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# A full disk and a read-only mount, where a small file system can be
# mounted (as root): the picture does not pack, 300 KB into 100 KB.
mkdir small
if mount -t tmpfs -o size=100k tmpfs small 2>/dev/null; then
  trap 'umount "$WORK/small" 2>/dev/null; rm -rf "$WORK"' EXIT
  echo old >small/full.pix
  # The typed path: the folder SMALL below the current one.
  { echo "wait 50"; save_keys 'SMALL\FULL.PIX'; printf 'mouse 300 300\nwait 20\nshot saved.png\nkey E\n'; } >full.txt
  run_script 0 pic.pix <full.txt
  notice_shows "NOT SAVED: DISK FULL"
  expect_text stderr.txt "not saved: the disk is full"
  [ "$(cat small/full.pix)" = old ] || fail "the full disk's file changed"
  only small "full.pix "
  mount -o remount,ro small
  run_script 0 pic.pix <full.txt
  notice_shows "NOT SAVED: DISK READ-ONLY"
  expect_text stderr.txt "not saved: the disk is read-only"
  umount small
  trap 'rm -rf "$WORK"' EXIT
else
  echo "note: no tmpfs could be mounted; no full disk or read-only mount tried"
fi

# A read-only folder: root may write anywhere, so as root the program runs
# as nobody (where setpriv can), the folder and its files being root's.
mkdir locked
echo old >locked/old.pix
chmod 0555 locked
as_other=""
if [ "$(id -u)" = 0 ]; then
  chmod 0755 "$WORK" && chmod 0644 pic.pix
  nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
  # Only where nobody can run the program and read its data as they are.
  if command -v setpriv >/dev/null && $nobody test -x "$PIXORRA" -a -r "$BUILD_DIR/DATA.ONE" -a -r pic.pix 2>/dev/null; then
    as_other="$nobody"
  fi
fi
if [ "$(id -u)" != 0 ] || [ -n "$as_other" ]; then
  { echo "wait 50"; save_keys 'LOCKED\NEW.PIX'; printf 'mouse 300 300\nwait 20\nshot saved.png\nkey E\n'; } >ro.txt
  rm -f saved.png tmp.pix
  chmod 0777 . && $as_other env HOME="$WORK" PIXORRA_DATA="$BUILD_DIR" "$PIXORRA" --headless --script ro.txt pic.pix \
    >stdout.txt 2>stderr.txt
  notice_shows "NOT SAVED: FOLDER READ-ONLY"
  expect_text stderr.txt "not saved: the folder may not be written"
  [ "$(cat locked/old.pix)" = old ] || fail "the read-only folder's file changed"
  only locked "old.pix "
  chmod 0755 .
  [ -f tmp.pix ] || fail "TMP.PIX was not written as the other user"
else
  echo "note: as root, and nobody cannot run the program here: no read-only folder tried"
fi
chmod 0755 locked

# Links planted inside the drive (PIXORRA_DRIVE_C) under the old fixed
# temporaries' names and under TMP.PIX, upper and lower case, all leading
# to one file outside it: SAVE of NEW.PIX (with TMP.PIX) and SAVE ASMSPRITES
# write their files, the outside file stays, TMP.PIX becomes a file.
mkdir -p drive outside
echo "outside the drive" >outside/victim
cp pic.pix drive/
for name in PIXSAVE.\$\$\$ pixsave.\$\$\$ ASMSPR.\$\$\$ asmspr.\$\$\$ PALSAVE.\$\$\$ TXT.\$\$\$ TMP.PIX; do
  ln -s "$WORK/outside/victim" "drive/$name"
done
mkdir drive/sub && ln -s "$WORK/outside/victim" "drive/sub/tmp.pix"
{ save_and_shoot NEW.PIX | sed '/^key E$/d'
  printf 'key G\nwait 50\nkey Left\ntype SPRITES.ASM\nkey Right\nkey Enter\nwait 50\n'
  printf 'mouse 10 10\npress left\nmouse 40 40\nrelease\nwait 20\nclick right\nwait 50\nkey E\n'; } >links.txt
(cd drive && PIXORRA_DRIVE_C="$WORK/drive" "$PIXORRA" --headless --script ../links.txt PIC.PIX >../stdout.txt 2>../stderr.txt)
[ "$(cat outside/victim)" = "outside the drive" ] || fail "the file outside the drive was written"
[ -s drive/NEW.PIX ] && [ ! -L drive/NEW.PIX ] || fail "NEW.PIX was not saved"
[ -f drive/TMP.PIX ] && [ ! -L drive/TMP.PIX ] || fail "TMP.PIX is not a file of its own"
grep -q "SEGMENT" drive/SPRITES.ASM || fail "SPRITES.ASM was not written"
for name in PIXSAVE.\$\$\$ pixsave.\$\$\$ ASMSPR.\$\$\$ asmspr.\$\$\$ PALSAVE.\$\$\$ TXT.\$\$\$; do
  [ -L "drive/$name" ] || fail "$name, the user's own, was touched"
done
[ -L drive/sub/tmp.pix ] || fail "a TMP.PIX in another folder was touched"
leftovers="$(ls -A drive | grep -e '^\.pixorra' || true)"
[ -z "$leftovers" ] || fail "left behind: $leftovers"
# The same with TMP.PIX's link in lower case.
rm drive/TMP.PIX drive/NEW.PIX
ln -s "$WORK/outside/victim" drive/tmp.pix
(cd drive && save_and_shoot NEW.PIX >../lower.txt &&
  PIXORRA_DRIVE_C="$WORK/drive" "$PIXORRA" --headless --script ../lower.txt PIC.PIX >../stdout.txt 2>../stderr.txt)
[ "$(cat outside/victim)" = "outside the drive" ] || fail "the file outside the drive was written through tmp.pix"
[ -f drive/tmp.pix ] && [ ! -L drive/tmp.pix ] && [ -s drive/NEW.PIX ] || fail "tmp.pix or NEW.PIX not written as files"
finish
