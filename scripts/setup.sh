#!/usr/bin/env bash
# Installs what building and testing Pixorra needs on Debian or Ubuntu (only
# the packages that are missing), then configures and builds it in build/.
# Sourced by run.sh and test.sh.
set -euo pipefail

PIXORRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PIXORRA_BUILD="${PIXORRA_BUILD:-$PIXORRA_ROOT/build}"

pixorra_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libmikmod-dev
  libgif-dev libimagequant-dev
  libgtest-dev libbenchmark-dev clang libclang-rt-dev xvfb xdotool x11-utils x11-xkb-utils imagemagick
  python3)
# What only the tests and the benchmarks need besides: the other programs that
# read back what Pixorra writes (numpy for tests/fixtures/pictures/tools/verify_readers.py),
# and libavcodec to race against.
pixorra_test_packages=(python3-pil python3-numpy netpbm libavcodec-dev libavformat-dev libavutil-dev)

# pixorra_install [test]: the packages above (with "test", the test set too).
pixorra_install() {
  local wanted=("${pixorra_packages[@]}")
  [ "${1:-}" = test ] && wanted+=("${pixorra_test_packages[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

pixorra_build() {
  cmake -S "$PIXORRA_ROOT" -B "$PIXORRA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$PIXORRA_BUILD" -j"$(nproc)"
}
