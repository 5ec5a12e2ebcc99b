# The command line: -h is --help, and the help names every option, the
# window's own keys and the environment variables; bad values are refused
# with status 2; without a display the program says so in one line and
# ends with status 1 at once; of several pictures the first is opened and
# one line says the rest are ignored; a picture that cannot be opened is
# named as typed with what is wrong, and slot 1 keeps its own name.
source "$(dirname "$0")/lib.bash" "$@"

"$PIXORRA" -h >short.txt 2>&1 || { echo "FAIL: -h gave status $?"; failures=$((failures + 1)); }
"$PIXORRA" --help >long.txt 2>&1
cmp -s short.txt long.txt || { echo "FAIL: -h and --help differ"; failures=$((failures + 1)); }
for word in --scale --fullscreen --aspect --audio --headless --script --help --version \
    F10 F11 F12 Ctrl+Backspace PIXORRA_DATA PIXORRA_DRIVE_x DISPLAY WAYLAND_DISPLAY; do
  expect_text long.txt "$word"
done

for args in "--aspect 16:9" "--scale 0" "--scale 17" "--scale" "--headless --script x.txt --fullscreen --watchdog 0"; do
  : >x.txt
  # shellcheck disable=SC2086
  "$PIXORRA" $args >out.txt 2>err.txt
  status=$?
  [ "$status" = 2 ] || { echo "FAIL: '$args' gave status $status"; failures=$((failures + 1)); }
  [ "$(wc -l <err.txt)" = 1 ] || { echo "FAIL: '$args' said:"; cat err.txt; failures=$((failures + 1)); }
done

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 5 "$PIXORRA" >out.txt 2>err.txt
status=$?
[ "$status" = 1 ] || { echo "FAIL: without a display: status $status (124: still running)"; failures=$((failures + 1)); }
[ "$(wc -l <err.txt)" = 1 ] || { echo "FAIL: without a display it said:"; cat err.txt; failures=$((failures + 1)); }
expect_text err.txt "no display"
[ -s out.txt ] && { echo "FAIL: without a display the program ran"; failures=$((failures + 1)); }
pixtool pix first.pix 640 480 diagonal
pixtool pix second.pix 640 480 flat
run_script 0 first.pix second.pix second.pix <<'SCRIPT'
wait 50
shot first.png
key E
SCRIPT
expect_text stderr.txt "pixorra: only the first picture is opened; 2 more are ignored"
# The picture behind the panel (and the cursor at its edge) is the first.
check first.png size=640x480 ignore=46,50,278,154 pattern=diagonal,640,480

# A picture that cannot be opened: one line naming it as typed and what is
# wrong, and the program starts as without it, slot 1 named NONAME1.PIX.
mkdir -p some/folder
echo "a note" > notes.txt
printf 'wait 50\nshot plain.png\nkey E\n' | run_script 0
for case in "some/folder|is a folder" "nowhere/nonexistent.png|not found" "notes.txt|not a picture Pixorra reads" \
    "$WORK/gone.fli|not found"; do
  picture="${case%%|*}"
  printf 'wait 50\nshot unopened.png\nkey E\n' | run_script 0 "$picture"
  expect_text stderr.txt "pixorra: $picture: ${case#*|}"
  [ "$picture" = "$WORK/gone.fli" ] || check unopened.png same=plain.png
done
finish
