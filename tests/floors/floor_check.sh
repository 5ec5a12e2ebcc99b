#!/usr/bin/env bash
# The build's include check: a copy of src/ with one include planted that
# runs up a floor (or to a room beside it) must be refused, naming the file,
# the header and the floors; the copy as it stands must pass.
# usage: floor_check.sh BUILD_DIR
set -u
BUILD="$(cd "$1" && pwd)"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

check() {  # check SOURCE_DIR: the checker's status, its output in $WORK/out
  cmake -DTABLE="$BUILD/floors.txt" -DSOURCE="$1" -DSTAMP="$WORK/stamp" \
    -P "$ROOT/cmake/check_includes.cmake" >"$WORK/out" 2>&1
}

cp -r "$ROOT/src" "$WORK/src"
check "$WORK/src" || { cat "$WORK/out"; echo "FAIL: the tree as it stands is refused"; failures=$((failures + 1)); }

# file | include planted | words the message must hold
cases="state/undo.cpp|paint/tools.h|src/state/undo.cpp includes paint/tools.h: floor state
machine/pc/ports.cpp|machine/dos/dos.h|src/machine/pc/ports.cpp includes machine/dos/dos.h: floor pc
files/formats/pcx.h|show/picture_viewer.h|src/files/formats/pcx.h includes show/picture_viewer.h: floor files
gfx/block.cpp|history/history.h|is in floor history
machine/frontend/window/window.cpp|video/display.h|floor window
ui/panel.cpp|nowhere/thing.h|includes nowhere/thing.h, which is in no floor"
while IFS='|' read -r file header words; do
  rm -rf "$WORK/planted" && cp -r "$ROOT/src" "$WORK/planted"
  echo "#include \"$header\"" >>"$WORK/planted/$file"
  if check "$WORK/planted"; then
    echo "FAIL: $file including $header was let through"
    failures=$((failures + 1))
  elif ! grep -qF "$words" "$WORK/out"; then
    cat "$WORK/out"
    echo "FAIL: $file including $header: the message does not say \"$words\""
    failures=$((failures + 1))
  fi
done <<<"$cases"

[ "$failures" -eq 0 ] && echo "all checks passed"
[ "$failures" -eq 0 ]
