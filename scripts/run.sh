#!/usr/bin/env bash
# Sets up a new machine, builds Pixorra and starts it:  scripts/run.sh [PICTURE]
# Installs only what building and running the program needs and builds only
# the program and its data, one line per step; the whole output goes to
# build/run.log.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
mkdir -p "$PIXORRA_BUILD"
log="$PIXORRA_BUILD/run.log"
: >"$log"
step() {  # step TEXT COMMAND...: one line, the output into the log
  echo "pixorra: $1"
  if ! "${@:2}" >>"$log" 2>&1; then
    echo "pixorra: that failed; the last lines of $log:"
    tail -n 15 "$log" | sed 's/^/  /'
    exit 1
  fi
}
step "installing the packages that are missing (apt-get)" pixorra_install
step "configuring the build in $PIXORRA_BUILD" pixorra_configure_program
step "building the program and its data ($(nproc) jobs)" pixorra_build_program
echo "pixorra: starting $PIXORRA_BUILD/pixorra"
exec "$PIXORRA_BUILD/pixorra" "$@"
