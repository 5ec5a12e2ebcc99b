# CYCLE ("C"): the shown palette turns within each range at its rate in
# virtual time, on the main screen in the menu colours and in the picture's,
# in a tool, and back to the stored palette when it stops; SAVE while the
# colours move writes the stored palette and, into a PNG, the ranges; the
# palette editor's Alt-selection moves the current range and "C" adds one
# at a rate asked for; the ranges come back with --restore.
source "$(dirname "$0")/lib.bash" "$@"
# The ramp palette: entry i is (3i, 3i + 1, 3i + 2) mod 64.
pixtool pix pic.pix 640 480 diagonal

# Run 1: the default range (the rainbow range 0-31, 8 steps a second): after
# 1 s the colour of entry i shows at entry i + 8.
{
  printf 'wait 50\nkey C\nwait 1000\nshot menu.png\nkey V\nwait 20\nshot view.png\n'
  printf 'key 0\nmouse 300 300\nwait 480\nshot tool.png\nclick right\nwait 20\n'
  save_keys cyc.png
  printf 'key C\nwait 20\nshot off.png\n'
  # The editor: Alt-clicks on 40 and 45 move the default range there, C adds
  # 40-45 at 16 steps a second, and Alt-clicks on 64 and 68 move that one.
  printf 'key Space\nwait 20\nalt down\nclick left 85 37\nclick right 135 37\nalt up\n'
  printf 'key C\ntype 1\nwait 20\nshot rate.png\ntype 6\nkey Enter\nwait 20\n'
  printf 'alt down\nclick left 5 62\nclick right 45 62\nalt up\nwait 20\nshot editor.png\nkey Esc\nwait 20\nkey E\n'
} | run_script 0 --keep-session pic.pix
KEPT="$(kept_folder 1)"
# Menu colours: menu entries 0 (black) and 1 (red) at 8 and 9.
check menu.png colour=8,0,0,0 colour=9,63,0,0
# The picture's colours, 8 steps on: entry 8 shows entry 0, 0 shows entry 24.
check view.png colour=8,0,1,2 colour=9,3,4,5 colour=0,8,9,10 colour=32,32,33,34
# In the freehand tool, 0.5 s later: 12 steps.
check tool.png colour=12,0,1,2 colour=0,60,61,62
# SAVE while cycling: the stored palette, and the range in the PNG.
check cyc.png colour=0,0,1,2 colour=8,24,25,26
grep -q pxRg cyc.png || { echo "FAIL: cyc.png has no pxRg chunk"; failures=$((failures + 1)); }
# Stopped: the stored palette again.
check off.png colour=0,0,1,2 colour=8,24,25,26 colour=31,29,30,31
# The rate is asked on the editor's screen, in its colours, below its key
# lines: the grid and the picture's palette stay.
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
check rate.png pixel=125,162,204 colour=204,36,37,38 text=0,244,8,8,$(codes 'CYCLE STEPS/SEC (-N BACK):1'),0,63,0
# The strip under the ranges' cells, white_index (63) over black_index (0)
# at their bottom rows, none under the others (cell 46).
check editor.png pixel=85,48,63 pixel=85,49,0 pixel=5,73,63 pixel=5,74,0 pixel=145,48,46
expect_text "$KEPT/cycles.txt" "RANGE 1 40 45 2185 FORWARD ON"
expect_text "$KEPT/cycles.txt" "RANGE 1 64 68 4369 FORWARD ON"

# Run 2: --restore brings the two ranges back: after 1 s 40-45 has made 8
# steps (2 round its 6 entries), 64-68 16 (1 round its 5).
run_script 0 --keep-session --restore <<'SCRIPT'
wait 50
key V
wait 20
key C
wait 1000
shot restored.png
key E
SCRIPT
# Entry 40 is (56, 57, 58), entry 64 (0, 1, 2); entry 10 does not move.
check restored.png colour=42,56,57,58 colour=65,0,1,2 colour=10,30,31,32

# Run 3: CYC.PNG loaded brings its range (the default) back into the slot:
# the same shot as in run 1.
run_script 0 cyc.png <<'SCRIPT'
wait 50
key V
wait 20
key C
wait 1000
shot png.png
key E
SCRIPT
check png.png colour=8,0,1,2 colour=0,8,9,10
finish
