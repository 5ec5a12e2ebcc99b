# Start-up to QUIT: the program comes up in 640 x 480 showing the empty slot 1
# and ends with status 0 on "e"; a script that runs out ends with status 3.
source "$(dirname "$0")/lib.bash" "$@"
# The icon panel (and the cursor on it) stands at (50, 54) over the picture.
PANEL="ignore=46,50,273,149"

run_script 0 <<'SCRIPT'
wait 100
shot start.png
key e
SCRIPT
check start.png size=640x480 $PANEL uniform=0

run_script 3 <<'SCRIPT'
wait 10
SCRIPT
expect_text stderr.txt "script ended"

# A picture that is not there leaves slot 1 empty; the program goes on.
run_script 0 missing.pix <<'SCRIPT'
wait 50
shot missing.png
key E
SCRIPT
check missing.png $PANEL uniform=0
finish
