#!/bin/bash
# Start-up with a picture that is nowhere, run from a given folder (default /):
# the lookup ends in the tree search below it.  Wall time of start-up and QUIT
# through a script, best of 5.
# usage: startup_missing.sh PIXORRA [FOLDER]
PIXORRA="$(realpath "${1:?usage: startup_missing.sh PIXORRA [FOLDER]}")"
FOLDER="${2:-/}"
script="$(mktemp)"
home="$(mktemp -d)"
trap 'rm -rf "$script" "$home"' EXIT
# Never the user's kept sessions or settings.
export XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config"
printf 'wait 50\nkey E\n' > "$script"
best=""
for _ in 1 2 3 4 5; do
  start_ns="$(date +%s%N)"
  (cd "$FOLDER" && "$PIXORRA" --headless --script "$script" --audio none no_such_picture.pcx >/dev/null 2>&1)
  t=$(( $(date +%s%N) - start_ns ))
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best="$t"; fi
done
awk -v ns="$best" -v f="$FOLDER" 'BEGIN { printf "start-up from %s with a missing picture: %.2f s\n", f, ns / 1e9 }'
