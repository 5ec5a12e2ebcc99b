# The kept sessions: a script run leaves them (and the settings) alone unless
# --keep-session asks; a run that changed something keeps its own session,
# the five slots as PIX files with their names; --sessions lists them newest
# first; --restore N brings one back byte for byte, with its history, so
# that Ctrl+Z takes back the last stroke before the quit; a start that
# changes nothing replaces nothing and shows the hint; eleven kept runs
# leave ten; a damaged session is listed as such and skipped; a session that
# cannot be written whole (the file size limit stands in for a full disk)
# leaves the ones before as they were.
source "$(dirname "$0")/lib.bash" "$@"
pixfile() { /usr/bin/python3 "$HERE/pixfile.py" "$@" || failures=$((failures + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
SESSIONS="$XDG_STATE_HOME/pixorra/sessions"
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 diagonal

# A LINE stroke from (100, Y) to (500, Y), then the tool ended.
line() { printf 'key 1\nmouse 100 %d\npress left\nmouse 500 %d\nrelease\nclick right\nwait 20\n' "$1" "$1"; }
# A plain script run that draws leaves both XDG folders as they were (not
# there) and says nothing of sessions.
{ echo "wait 50"; line 300; echo "key E"; } | run_script 0 pic.pix
[ ! -e "$XDG_STATE_HOME" ] || fail "a script run made $(find "$XDG_STATE_HOME")"
[ ! -e "$XDG_CONFIG_HOME" ] || fail "a script run made $(find "$XDG_CONFIG_HOME")"
[ ! -s stderr.txt ] || { fail "a script run said:"; cat stderr.txt; }

# Run 1: a line in slot 1; a box and a changed palette entry in slot 2,
# which is current at QUIT.
{ echo "wait 50"; line 300; printf 'key +\nkey 2\nmouse 100 100\npress left\nmouse 300 200\nrelease\n'
  printf 'click right\nkey Space\nkey 7\nkey 7\nkey Esc\nkey E\n'; } | run_script 0 --keep-session pic.pix
FIRST="$(kept_folder 1)"
[ -n "$FIRST" ] || fail "run 1 kept no session"
for i in 1 2 3 4 5; do pixfile size "$FIRST/slot$i.pix" 640x480; done
# The line is 401 pixels long; two of them already had the drawing colour.
pixfile differ "$FIRST/slot1.pix" diagonal 399
pixfile uniform "$FIRST/slot3.pix" 0
expect_text "$FIRST/session.txt" "CURRENT 2"
expect_text "$FIRST/session.txt" "NAME 1 PIC.PIX"
expect_text "$FIRST/session.txt" "NAME 2 NONAME2.PIX"
[ -z "$(ls -A "$SESSIONS" | grep -v '^2')" ] || fail "left in sessions/: $(ls -A "$SESSIONS")"

# Run 2: a line lower down: a second session.
{ echo "wait 50"; line 350; echo "key E"; } | run_script 0 --keep-session pic.pix
SECOND="$(kept_folder 1)"
[ "$SECOND" != "$FIRST" ] && [ "$(kept_folder 2)" = "$FIRST" ] || fail "run 2 did not keep a session of its own"
"$PIXORRA" --sessions >list.txt 2>stderr.txt
[ "$(wc -l <list.txt)" = 2 ] || { fail "--sessions after two runs:"; cat list.txt stderr.txt; }
grep -Eq '^ 1  [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}  PIC\.PIX  NONAME2\.PIX  NONAME3\.PIX  NONAME4\.PIX  NONAME5\.PIX$' list.txt ||
  { fail "the listing's first line:"; cat list.txt; }
grep -q '^ 2  ' list.txt || fail "no second line in the listing"
cp "$SECOND/slot1.pix" second1.pix

# --restore 1 brings back run 2's pictures, --restore 2 run 1's, byte for
# byte; a restore that changes nothing (slots changed and changed back)
# keeps nothing and says nothing.
cp -r "$SESSIONS" sessions_before
run_script 0 --keep-session --restore 1 <<'SCRIPT'
wait 50
shot r1_1.png
key E
SCRIPT
check r1_1.png $PANEL pix="$SECOND/slot1.pix"
run_script 0 --keep-session --restore 2 <<'SCRIPT'
wait 50
shot r2_2.png
key -
wait 20
shot r2_1.png
key +
key E
SCRIPT
check r2_2.png $PANEL pix="$FIRST/slot2.pix"
check r2_1.png $PANEL pix="$FIRST/slot1.pix"
[ ! -s stderr.txt ] || { fail "--restore said:"; cat stderr.txt; }
diff -r sessions_before "$SESSIONS" >/dev/null || fail "restores that changed nothing changed the sessions"

# The history comes back: Ctrl+Z (code 26) right after --restore takes back
# the line run 2 drew before it quit (Ctrl+Y brings it again); Backspace
# right after the restore leaves the picture as it came in.
run_script 0 --keep-session --restore 1 <<'SCRIPT'
wait 50
shot restored.png
code 8
wait 20
shot backspace.png
code 26
wait 20
shot back.png
code 25
key E
SCRIPT
check restored.png $PANEL differ=back.png,400
check back.png $PANEL pattern=diagonal,640,480
check backspace.png same=restored.png
diff -r sessions_before "$SESSIONS" >/dev/null || fail "a step back and forward again kept a session"

# A start that changes nothing shows the hint on the top line until the
# first command, says how to get the pictures back, and replaces nothing.
cp -r "$SESSIONS" sessions_before2
run_script 0 --keep-session pic.pix <<'SCRIPT'
wait 50
shot hint.png
key ,
wait 20
key ,
wait 20
shot nohint.png
key E
SCRIPT
check hint.png $PANEL within=0,0,343,7,nohint.png differ=nohint.png,300+
check nohint.png $PANEL pattern=diagonal,640,480
expect_text stderr.txt "Ctrl+R brings them back"
diff -r sessions_before2 "$SESSIONS" >/dev/null || fail "a start without changes replaced a session"

# Ctrl+R (code 18) brings the newest session (run 2's) into a program
# started without pictures, as one step: Ctrl+Z takes it back, Ctrl+Y
# brings it again.
run_script 0 --keep-session <<'SCRIPT'
wait 50
code 18
wait 20
shot ctrl_r.png
code 26
wait 20
shot ctrl_r_z.png
code 25
wait 20
shot ctrl_r_y.png
key E
SCRIPT
check ctrl_r.png $PANEL pix=second1.pix
check ctrl_r_z.png $PANEL uniform=0
check ctrl_r_y.png same=ctrl_r.png
# The run ended with run 2's pictures: its session takes the place of run
# 2's, so that the list holds distinct sessions only.
[ ! -e "$SECOND" ] && [ "$(ls "$SESSIONS" | wc -l)" = 2 ] || fail "a repeated session was kept twice: $(ls "$SESSIONS")"

# Eleven runs that each change something leave ten sessions, the oldest gone.
rm -rf "$SESSIONS"
for i in $(seq 11); do
  { echo "wait 50"; line $((100 + 10 * i)); echo "key E"; } | run_script 0 --keep-session pic.pix
  [ "$i" = 1 ] && OLDEST="$(kept_folder 1)"
done
[ "$(ls "$SESSIONS" | wc -l)" = 10 ] || fail "eleven runs left $(ls "$SESSIONS" | wc -l) sessions"
[ ! -e "$OLDEST" ] || fail "the oldest session is still there"
pixfile differ "$(kept_folder 1)/slot1.pix" diagonal 399

# A damaged session: listed as such, skipped by --restore with a message,
# refused by --restore N; the others are untouched.
NEWEST="$(kept_folder 1)"
head -c 300 "$NEWEST/slot3.pix" >cut.pix && cat cut.pix >"$NEWEST/slot3.pix"
cp -r "$SESSIONS" sessions_before3
"$PIXORRA" --sessions >list.txt
grep -q '^ 1  .*damaged: slot3.pix is damaged' list.txt || { fail "the damaged session's line:"; cat list.txt; }
printf 'wait 50\nshot skipped.png\nkey E\n' | run_script 0 --keep-session --restore
expect_text stderr.txt "session 1 of "
expect_text stderr.txt "is damaged (slot3.pix is damaged); it is skipped"
check skipped.png $PANEL pix="$(kept_folder 2)/slot1.pix"
run_script 0 --keep-session --restore 1 <<'SCRIPT'
wait 50
shot refused.png
key E
SCRIPT
expect_text stderr.txt "starting without it"
check refused.png $PANEL uniform=0
diff -r sessions_before3 "$SESSIONS" >/dev/null || fail "restoring changed the sessions"

# Links planted where the earlier version kept its lock and its new
# session lead nowhere they could write; a sessions folder that is a link
# is kept in through it.
rm -rf "$SESSIONS"
mkdir -p elsewhere/sessions
ln -s "$WORK/nowhere/lock" "$XDG_STATE_HOME/pixorra/lock"
ln -s "$WORK/nowhere" "$XDG_STATE_HOME/pixorra/session.new"
ln -s "$WORK/elsewhere/sessions" "$SESSIONS"
{ echo "wait 50"; line 250; echo "key E"; } | run_script 0 --keep-session pic.pix
[ ! -e nowhere ] || fail "a planted link was followed"
[ -L "$SESSIONS" ] || fail "the sessions folder's link was replaced"
[ "$(ls elsewhere/sessions | wc -l)" = 1 ] || fail "the session was not kept through the link: $(ls -A elsewhere/sessions)"
rm "$SESSIONS" "$XDG_STATE_HOME/pixorra/lock" "$XDG_STATE_HOME/pixorra/session.new"
cp -r elsewhere/sessions "$SESSIONS"
rm -rf sessions_before3 && cp -r "$SESSIONS" sessions_before3

# A line drawn, but the session cannot be written whole: the program says
# so and the sessions kept before stay, byte for byte.
{ echo "wait 50"; line 200; echo "key E"; } >line.txt
(trap '' XFSZ; ulimit -f 100; exec "$PIXORRA" --headless --keep-session --script line.txt pic.pix) >stdout.txt 2>stderr.txt
status=$?
[ "$status" = 0 ] || fail "exit status $status with the size limit"
expect_text stderr.txt "the sessions kept before stay"
diff -r sessions_before3 "$SESSIONS" >/dev/null || fail "a failed write changed the sessions"

# Where a small file system can be mounted (as root), a truly full disk
# does the same.
mkdir small
if mount -t tmpfs -o size=400k tmpfs small 2>/dev/null; then
  trap 'umount "$WORK/small"; rm -rf "$WORK"' EXIT
  XDG_STATE_HOME="$WORK/small" run_script 0 --keep-session pic.pix <line.txt  # 340 KB of the 400
  cp -r small/pixorra/sessions small_kept
  sed 's/mouse 100 200/mouse 100 210/' line.txt | XDG_STATE_HOME="$WORK/small" run_script 0 --keep-session pic.pix
  expect_text stderr.txt "No space left on device"
  diff -r small_kept small/pixorra/sessions >/dev/null || fail "a full disk changed the sessions"
  umount small
  trap 'rm -rf "$WORK"' EXIT
else
  echo "note: no tmpfs could be mounted; the file size limit stood in for a full disk"
fi
finish
