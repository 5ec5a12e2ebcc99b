# Shared by the scenario tests: run the program headless on a script in a
# fresh temporary directory and check its exit status and shots.
# Usage in a test:  source lib.bash "$@"; ... run_script <<'SCRIPT' ... SCRIPT
# usage of a test: TEST.sh PIXORRA [BUILD_DIR] (relative paths work; the
# build directory is the program's own folder unless given).
set -u
PIXORRA="$(realpath "$1")"
BUILD_DIR="$(realpath "${2:-$(dirname "$PIXORRA")}")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
# The pictures the program keeps (with --keep-session) and the settings go
# here, never into the user's home.
export XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config"
failures=0

# kept_folder N: the folder of kept session N (1 the newest), as --sessions
# numbers them; "" when there is none.
kept_folder() {
  local dir="$XDG_STATE_HOME/pixorra/sessions" folder serial best=""
  for folder in $(ls "$dir" 2>/dev/null); do
    serial="$(sed -n 's/^SERIAL //p' "$dir/$folder/session.txt" 2>/dev/null)"
    best="$best${serial:-0} $dir/$folder"$'\n'
  done
  printf '%s' "$best" | sort -rn | sed -n "${1}p" | cut -d' ' -f2
}

pixtool() { /usr/bin/python3 "$HERE/pixtool.py" "$@"; }

# run_script STATUS [ARGS...] < script: runs it, checks the exit status.
run_script() {
  local want="$1"; shift
  cat > script.txt
  "$PIXORRA" --headless --script script.txt "$@" >stdout.txt 2>stderr.txt
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: exit status $got, expected $want"; cat stderr.txt; failures=$((failures + 1))
  fi
}

# save_keys NAME: the script lines of SAVE PICTURE under a typed name: the
# proposed name (at most 12 characters) rubbed out in the name field (Left),
# NAME typed, OK (Right, Enter).
save_keys() {
  printf 'key S\nwait 50\nkey Left\n'
  for _ in $(seq 12); do echo "key Backspace"; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}

# check SHOT CHECK...: see pixtool.py.
check() {
  pixtool expect "$@" || failures=$((failures + 1))
}

# expect_text FILE TEXT: the file contains the text.
expect_text() {
  grep -qF -- "$2" "$1" || { echo "FAIL: $1 lacks '$2':"; cat "$1"; failures=$((failures + 1)); }
}

finish() {
  if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
  echo "all checks passed"
}
