# Without DATA.ONE the program says on standard error where it looked, once
# (not once per picture of its own it then misses), and still runs; a missing picture on the command line is searched for once
# below the current directory and leaves the slot empty.
source "$(dirname "$0")/lib.bash" "$@"
mkdir empty deep deep/er
export PIXORRA_DATA="$WORK/empty"

run_script 0 missing.pcx <<'SCRIPT'
wait 50
shot start.png
key E
SCRIPT
expect_text stderr.txt "DATA.ONE is neither in $WORK nor in $WORK/empty"
expect_text stderr.txt "pixorra: missing.pcx: not found"
lines="$(wc -l < stderr.txt)"
[ "$lines" = 2 ] || { echo "FAIL: $lines lines on standard error"; cat stderr.txt; failures=$((failures + 1)); }
check start.png uniform=0

# With the archive in the data directory nothing is said.
cp "$BUILD_DIR/DATA.ONE" empty/
run_script 0 <<'SCRIPT'
wait 50
key E
SCRIPT
[ ! -s stderr.txt ] || { echo "FAIL: said something with DATA.ONE in place:"; cat stderr.txt; failures=$((failures + 1)); }
finish
