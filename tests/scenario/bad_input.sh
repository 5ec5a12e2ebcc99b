# Bad command lines and scripts: a one-line message and status 2, before
# anything runs.
source "$(dirname "$0")/lib.bash" "$@"

for line in "jump 1 2" "mouse 1" "wait soon" "key NotAKey" "press sideways" "code 300"; do
  printf 'wait 10\n%s\nkey E\n' "$line" > bad.txt
  "$PIXORRA" --headless --script bad.txt >out.txt 2>err.txt
  status=$?
  [ "$status" = 2 ] || { echo "FAIL: '$line' gave status $status"; failures=$((failures + 1)); }
  expect_text err.txt "script line 2:"
  [ -s out.txt ] && { echo "FAIL: '$line' ran the program"; failures=$((failures + 1)); }
done

"$PIXORRA" --headless --script no-such-script.txt 2>err.txt
[ $? = 2 ] || { echo "FAIL: missing script"; failures=$((failures + 1)); }
[ "$(wc -l < err.txt)" = 1 ] || { echo "FAIL: missing script message"; cat err.txt; failures=$((failures + 1)); }

"$PIXORRA" --frobnicate 2>err.txt
[ $? = 2 ] || { echo "FAIL: unknown option"; failures=$((failures + 1)); }
expect_text err.txt "unknown option --frobnicate"

"$PIXORRA" --help >out.txt || { echo "FAIL: --help"; failures=$((failures + 1)); }
expect_text out.txt "--headless --script FILE"
"$PIXORRA" --version >out.txt
expect_text out.txt "pixorra "
finish
