# The pictures kept at the end: QUIT writes the five slots as PIX files and
# their names into the kept session; --restore starts with them, byte for
# byte; a start that changes nothing leaves the kept session alone and says
# once how to restore it; a session that cannot be written whole (the file
# size limit stands in for a full disk) leaves the one before as it was.
source "$(dirname "$0")/lib.bash" "$@"
pixfile() { /usr/bin/python3 "$HERE/pixfile.py" "$@" || failures=$((failures + 1)); }
KEPT="$XDG_STATE_HOME/pixorra/session"
pixtool pix pic.pix 640 480 diagonal

# Run 1: a line in slot 1; a box and a changed palette entry in slot 2,
# which is current at QUIT.
run_script 0 pic.pix <<'SCRIPT'
wait 50
key 1
mouse 100 300
press left
mouse 500 300
release
click right
key +
key 2
mouse 100 100
press left
mouse 300 200
release
click right
key Space
key 7
key 7
key Esc
key E
SCRIPT
for i in 1 2 3 4 5; do pixfile size "$KEPT/slot$i.pix" 640x480; done
# The line is 401 pixels long; two of them already had the drawing colour.
pixfile differ "$KEPT/slot1.pix" diagonal 399
pixfile uniform "$KEPT/slot3.pix" 0
expect_text "$KEPT/session.txt" "CURRENT 2"
expect_text "$KEPT/session.txt" "NAME 1 PIC.PIX"
expect_text "$KEPT/session.txt" "NAME 2 NONAME2.PIX"
cp -r "$KEPT" kept1
[ ! -e "$XDG_STATE_HOME/pixorra/session.new" ] || { echo "FAIL: session.new left behind"; failures=$((failures + 1)); }

# Saving under a new name through the selector: S, the name field, the old
# name (at most 12 characters) rubbed out, the new one, OK.
save_as() {
  printf 'key S\nkey Left\n'
  for i in $(seq 12); do echo "key Backspace"; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}

# Run 2: --restore starts in slot 2 with both pictures and palettes as they
# were kept; each saved again is byte for byte the kept file's picture.
{ echo "wait 50"; save_as restore2.pix; echo "key -"; save_as restore1.pix; echo "key E"; } |
  run_script 0 --restore
pixfile same restore2.pix kept1/slot2.pix
pixfile same restore1.pix kept1/slot1.pix
[ ! -s stderr.txt ] || { echo "FAIL: --restore said:"; cat stderr.txt; failures=$((failures + 1)); }

# Run 3: a start without --restore that changes nothing says how to get the
# kept pictures back, and QUIT then leaves them as they were.
cp -r "$KEPT" kept2
run_script 0 <<'SCRIPT'
wait 50
key E
SCRIPT
expect_text stderr.txt "start with --restore to get them back"
diff -r kept2 "$KEPT" >/dev/null || { echo "FAIL: a start without changes replaced the kept session"; failures=$((failures + 1)); }

# Run 4: a line drawn, but the session cannot be written whole: the program
# says so and the session kept before stays, byte for byte.
cat > line.txt <<'SCRIPT'
wait 50
key 1
mouse 100 200
press left
mouse 500 200
release
click right
key E
SCRIPT
(trap '' XFSZ; ulimit -f 100; exec "$PIXORRA" --headless --script line.txt pic.pix) >stdout.txt 2>stderr.txt
status=$?
[ "$status" = 0 ] || { echo "FAIL: exit status $status with the size limit"; failures=$((failures + 1)); }
expect_text stderr.txt "the session kept before stays"
diff -r kept2 "$KEPT" >/dev/null || { echo "FAIL: a failed write changed the kept session"; failures=$((failures + 1)); }
[ ! -e "$XDG_STATE_HOME/pixorra/session.new" ] || { echo "FAIL: session.new left behind"; failures=$((failures + 1)); }

# Where a small file system can be mounted (as root), a truly full disk
# does the same.
mkdir small
if mount -t tmpfs -o size=400k tmpfs small 2>/dev/null; then
  trap 'umount "$WORK/small"; rm -rf "$WORK"' EXIT
  XDG_STATE_HOME="$WORK/small" run_script 0 pic.pix < line.txt  # 340 KB of the 400
  cp -r small/pixorra/session small_kept
  sed 's/mouse 100 200/mouse 100 210/' line.txt | XDG_STATE_HOME="$WORK/small" run_script 0 pic.pix
  expect_text stderr.txt "No space left on device"
  diff -r small_kept small/pixorra/session >/dev/null ||
    { echo "FAIL: a full disk changed the kept session"; failures=$((failures + 1)); }
  umount small
  trap 'rm -rf "$WORK"' EXIT
else
  echo "note: no tmpfs could be mounted; the file size limit stood in for a full disk"
fi

# Run 5: the same without the limit replaces the session.
run_script 0 pic.pix < line.txt
pixfile differ "$KEPT/slot1.pix" diagonal 399
expect_text "$KEPT/session.txt" "CURRENT 1"
finish
