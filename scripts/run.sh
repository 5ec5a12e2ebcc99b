#!/usr/bin/env bash
# Sets up a new machine, builds Pixorra and starts it:  scripts/run.sh [PICTURE]
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
pixorra_install
pixorra_build
exec "$PIXORRA_BUILD/pixorra" "$@"
