#!/usr/bin/env bash
# Installs what building, running and testing Pixorra needs on Debian or
# Ubuntu (only the packages that are missing), then configures and builds it
# in build/.  Sourced by run.sh and test.sh.
set -euo pipefail

PIXORRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PIXORRA_BUILD="${PIXORRA_BUILD:-$PIXORRA_ROOT/build}"

# What building and running the program needs.
pixorra_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libmikmod-dev
  libgif-dev libimagequant-dev)
# What only the tests, the fuzz targets and the benchmarks need besides: the
# unit test and benchmark libraries, clang and its sanitizers, the X server
# and the tools the window test drives it with, the other programs that read
# back what Pixorra writes (numpy for tests/fixtures/pictures/tools/verify_readers.py, ffmpeg for the
# FLC animations), libavcodec, ffmpeg, netpbm and an image viewer (feh) to
# race against, and the validators of the desktop entry, the AppStream file
# and the man page.
pixorra_test_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-dev xvfb xdotool x11-utils
  x11-xkb-utils imagemagick python3 python3-pil python3-numpy netpbm ffmpeg libavcodec-dev libavformat-dev
  libavutil-dev feh desktop-file-utils appstream man-db)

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
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

pixorra_build() {
  cmake -S "$PIXORRA_ROOT" -B "$PIXORRA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIXORRA_TESTS=ON -DPIXORRA_BENCH=ON >/dev/null
  cmake --build "$PIXORRA_BUILD" -j"$(nproc)"
}

# For run.sh, the program and its data only.  A build directory configured
# before (by test.sh) keeps its settings; a new one leaves out the tests and
# the benchmarks, whose libraries run.sh does not install.
pixorra_configure_program() {
  local settings=()
  [ -f "$PIXORRA_BUILD/CMakeCache.txt" ] || settings=(-DPIXORRA_TESTS=OFF -DPIXORRA_BENCH=OFF)
  cmake -S "$PIXORRA_ROOT" -B "$PIXORRA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
}
pixorra_build_program() {
  cmake --build "$PIXORRA_BUILD" --target pixorra -j"$(nproc)"
}
