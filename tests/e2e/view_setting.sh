#!/bin/bash
# VIEW in the real window, and the choice kept between runs in the settings
# file under XDG_CONFIG_HOME: "v" shows the picture in its own palette and
# writes view=picture; the next start shows it so at once; "v" again goes
# back to the menu colours and writes view=menu, which the start after keeps;
# a settings file too large to be ours is never rewritten.
# usage: view_setting.sh PIXORRA BUILD_DIR
. "$(dirname "$0")/xvfb-session.bash" "$1" Xvfb xdotool xdpyinfo xwininfo import convert python3

# A picture of colour 200 all over: blue (0, 0, 63) in the icon file's
# palette, which the menu colours show, green (0, 63, 0) in its own.  The
# icon file's panel is empty, so nothing covers the picture.
pixtool pix "$SESSION_DIR/MALICONS.PIX" 320 200 fill0 "set:200=0,0,63/255=63,63,63"
pixtool pix "$SESSION_DIR/GREEN.PIX" 640 480 fill200 "set:200=0,63,0/255=63,63,63"

SETTINGS="$PIXORRA_CONFIG/pixorra/settings"

run_once() {  # starts the window on the picture
  start_pixorra "$SESSION_DIR" --scale 1 --audio none GREEN.PIX
  window_origin
}

quit() {
  xdotool key e
  wait_exit 10
  [ "$PIXORRA_STATUS" = 0 ] || die "\"e\" gave exit status $PIXORRA_STATUS (124: did not end)"
}

start_xvfb
[ ! -e "$SETTINGS" ] || die "the session's settings exist before the first run"

run_once
wait_for_colour 600 400 "$BLUE" "first run, without settings: the menu colours"
xdotool key v
wait_for_colour 600 400 "$GREEN" "after v: the picture's colours"
quit
grep -qx 'view=picture' "$SETTINGS" || die "the settings do not say view=picture: $(cat "$SETTINGS" 2>&1)"

run_once
wait_for_colour 600 400 "$GREEN" "second run: the picture's colours, as the settings say"
xdotool key v
wait_for_colour 600 400 "$BLUE" "second run after v: the menu colours"
quit
grep -qx 'view=menu' "$SETTINGS" || die "the settings do not say view=menu: $(cat "$SETTINGS" 2>&1)"

run_once
wait_for_colour 600 400 "$BLUE" "third run: the menu colours again"
quit

# A settings file of 140 KB, more than one of ours, is never rewritten: v
# works in the window and the file keeps every line, byte for byte.
{ echo "# the user's own notes"; for i in $(seq 3600); do echo "note$i=a line the user wrote by hand"; done; } >"$SETTINGS"
cp "$SETTINGS" "$SESSION_DIR/settings.before"
run_once
xdotool key v
wait_for_colour 600 400 "$GREEN" "after v with a settings file too large"
quit
cmp -s "$SETTINGS" "$SESSION_DIR/settings.before" || die "the large settings file was rewritten"
grep -q "settings file .* is left as it is: it is larger than 64 KiB" "$SESSION_DIR/pixorra.err" ||
  die "the start did not say why the settings were left"

echo "view_setting: ok"
