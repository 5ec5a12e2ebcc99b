# A WAV recording that cannot be written: into a folder that does not exist,
# the line on standard error names it and the info screen plays silently to
# its end; on a disk that takes nothing (a file-size limit of 0), the line
# says the recording was not written and no empty file is left behind.
source "$(dirname "$0")/lib.bash" "$@"

INFOS='wait 100
key i
wait 1000
key Space
wait 1000
key Space
wait 1000
key Space
wait 2000
key E'

run_script 0 --audio wav:no/such/folder/music.wav <<<"$INFOS"
expect_text stderr.txt "pixorra: no/such/folder/music.wav: cannot write the recording"
grep -q "Pixorra is free software" stdout.txt || { echo "FAIL: no credits page: the info screen did not play"; failures=$((failures + 1)); }

# Standard error goes through a pipe, which no file-size limit stops.
cat > script.txt <<<"$INFOS"
( (ulimit -f 0; exec "$PIXORRA" --headless --script script.txt --audio wav:full.wav 2>&1 >/dev/null) | cat >stderr.txt )
expect_text stderr.txt "pixorra: full.wav: the recording could not be written in full"
[ ! -e full.wav ] || { echo "FAIL: an empty full.wav was left behind"; failures=$((failures + 1)); }
finish
