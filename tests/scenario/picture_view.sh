# VIEW ("V", the eye on the panel): the main screen in the picture's own
# palette, the picture's pixels as they are, the panel's text in the
# palette's lightest entry on its darkest; V again gives the menu colours
# screen byte for byte; a slot in the menu palette keeps the panel's look,
# its text lines and near-black outlines taking pure black.  Scripts start in the menu colours whatever the user's settings
# say, and do not write them.
source "$(dirname "$0")/lib.bash" "$@"
# The panel (with the cursor on it) where start-up puts it.
PANEL="ignore=46,50,273,149"
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
# The ramp palette: its darkest entry is 0 (0, 1, 2), its lightest 63 (61, 62, 63).
DARK=0 LIGHT=63
pixtool pix pic.pix 640 480 diagonal

# A user's settings asking for the picture's colours: a script ignores them.
mkdir -p config/pixorra
printf 'view=picture\n' > config/pixorra/settings
export XDG_CONFIG_HOME="$WORK/config"

run_script 0 pic.pix <<'SCRIPT'
wait 50
key 0
mouse 300 300
wait 20
shot tool.png
click right
wait 50
mouse 240 70
wait 20
shot menu.png
key V
wait 20
shot picture.png
mouse 210 122
wait 20
shot picture_view_icon.png
key V
mouse 240 70
wait 20
shot menu_again.png
key V
key +
mouse 240 70
wait 20
shot slot2_picture.png
key V
wait 20
shot slot2_menu.png
key E
SCRIPT
# Before any VIEW the main screen is in the menu colours.
check menu.png palette=slot2_menu.png
# The picture's palette, as a tool shows it; around the panel the same indices.
check picture.png palette=tool.png $PANEL same=menu.png
check picture.png differ=menu.png,1000+
# The name line and the tooltip line: ink in the lightest entry on the darkest.
check picture.png text=60,57,8,8,$(codes PIC.PIX),$DARK,$LIGHT,$DARK rect=116,57,258,64,$DARK
check picture.png text=60,133,8,8,$(codes 'DRAW RAINBOW/KEY: .'),$DARK,$LIGHT,$DARK
check picture_view_icon.png text=60,133,8,8,$(codes 'VIEW PIC/MENU PAL/KEY: V'),$DARK,$LIGHT,$DARK
# V again: video memory and palette as before, byte for byte.
check menu_again.png same=menu.png palette=menu.png
# A slot in the menu palette: the panel's own colours, but black (0) for the
# text lines and the near-black (32) of outlines and shadows.
check slot2_picture.png palette=slot2_menu.png
check slot2_picture.png text=60,57,8,8,$(codes NONAME2.PIX),0,255,0 pixel=50,54,0 pixel=51,55,54
check slot2_menu.png pixel=50,54,32
grep -qx 'view=picture' config/pixorra/settings || { echo "FAIL: a script wrote the settings"; failures=$((failures + 1)); }
finish
