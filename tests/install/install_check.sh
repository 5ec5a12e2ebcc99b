#!/usr/bin/env bash
# What `cmake --install` puts in place, checked as a packager would: the
# files under a prefix and under DESTDIR (the user guide and its pictures
# among them), the desktop entry, the AppStream
# file and the man page through their validators, the icon sizes, and the
# installed program started from the prefix (headless, and in a window
# under Xvfb) finding its data with no setting.
# usage: install_check.sh BUILD_DIR
set -u
BUILD="$(cd "$1" && pwd)"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The files, under a prefix and, with DESTDIR, under the default prefix.
expected="bin/pixorra
bin/pixpack
lib/pixorra/pixorra-window.so
share/applications/pixorra.desktop
share/icons/hicolor/128x128/apps/pixorra.png
share/icons/hicolor/16x16/apps/pixorra.png
share/icons/hicolor/256x256/apps/pixorra.png
share/icons/hicolor/32x32/apps/pixorra.png
share/icons/hicolor/48x48/apps/pixorra.png
share/icons/hicolor/64x64/apps/pixorra.png
share/doc/pixorra/guide.md
$(cd "$HERE/../../docs/shots" && ls ./*.png | sed 's|^\./|share/doc/pixorra/shots/|')
share/man/man1/pixorra.1
share/metainfo/io.github.pixorra.Pixorra.metainfo.xml
share/pixorra/DATA.ONE"
expected="$(echo "$expected" | LC_ALL=C sort)"
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install --prefix"; }
DESTDIR="$WORK/dest" cmake --install "$BUILD" --prefix /usr/local >"$WORK/destdir.log" 2>&1 ||
  { cat "$WORK/destdir.log"; fail "DESTDIR=... cmake --install"; }
for root in "$PREFIX" "$WORK/dest/usr/local"; do
  got="$(cd "$root" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
  [ "$got" = "$expected" ] || { fail "installed under $root:"; diff <(echo "$expected") <(echo "$got"); }
done
[ -z "$(find "$WORK/dest" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "DESTDIR holds more than usr/"

# The validators: errors and warnings both fail.
desktop-file-validate "$PREFIX/share/applications/pixorra.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$PREFIX/share/metainfo/io.github.pixorra.Pixorra.metainfo.xml" >"$WORK/as.log" 2>&1 ||
  { cat "$WORK/as.log"; fail "appstreamcli validate"; }
man_out="$(MANWIDTH=80 man --warnings -l "$PREFIX/share/man/man1/pixorra.1" 2>&1 >"$WORK/man.txt")"
[ -z "$man_out" ] || { echo "$man_out"; fail "man -l gives warnings"; }
grep -q "EXIT STATUS" "$WORK/man.txt" || fail "the man page renders without its EXIT STATUS section"

# Each icon is a PNG of its folder's size.
for size in 16 32 48 64 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/pixorra.png"
  got="$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')"
  [ "$got" = "${size}x${size}" ] || fail "$icon is $got, not ${size}x${size}"
done

# The installed program, from an empty folder, without PIXORRA_DATA: the
# panel on the screen as the build tree's program draws it, nothing on
# standard error.
mkdir -p "$WORK/run"
cd "$WORK/run"
printf 'wait 100\nshot installed.png\nkey E\n' >script.txt
run() {  # run PROGRAM SHOT: headless, with its own session folder
  env -u PIXORRA_DATA XDG_STATE_HOME="$WORK/state-$2" "$1" --headless --script script.txt >"$2.out" 2>"$2.err"
}
run "$PREFIX/bin/pixorra" installed || fail "the installed pixorra ended with status $?"
[ -s installed.err ] && { cat installed.err; fail "the installed pixorra said something on standard error"; }
sed -i 's/installed.png/built.png/' script.txt
PIXORRA_DATA="$BUILD" run "$BUILD/pixorra" built || fail "the built pixorra ended with status $?"
/usr/bin/python3 "$HERE/../scenario/pixtool.py" expect installed.png same=built.png || fail "the installed program's screen differs"
"$PREFIX/bin/pixpack" >/dev/null 2>&1
[ $? -eq 2 ] || fail "pixpack without arguments: not the usage status 2"

# The window module is found from the installed program's own place.
if command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null; then
  PIXORRA="$PREFIX/bin/pixorra"
  . "$HERE/../e2e/xvfb-session.bash" "$PIXORRA"
  trap 'session_cleanup; rm -rf "$WORK"' EXIT
  start_xvfb
  unset PIXORRA_DATA
  start_pixorra "$WORK" --scale 1
  xdotool key e
  wait_exit 10
  [ "$PIXORRA_STATUS" = 0 ] || fail "the installed window: E gave status $PIXORRA_STATUS (124: still running)"
  [ -s "$SESSION_DIR/pixorra.err" ] && { cat "$SESSION_DIR/pixorra.err"; fail "the installed window said something on standard error"; }
else
  fail "needs Xvfb and xdpyinfo (scripts/setup.sh installs them)"
fi

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "all checks passed"
