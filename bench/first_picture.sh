#!/bin/bash
# From starting a program to its window showing the picture, side by side
# with two programs that show a picture in a window (feh, an image viewer
# on Xlib, and ffplay, a player on SDL2 as Pixorra is), under Xvfb: one pixel of
# the screen where the picture lands is watched about 1 000 times a second
# from before the start until it changes.  Prints each program's median
# over RUNS runs and Pixorra's over the viewer's.
# usage: first_picture.sh PIXORRA [RUNS]
PIXORRA="$(realpath "${1:?usage: first_picture.sh PIXORRA [RUNS]}")"
RUNS="${2:-15}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/../tests/e2e/xvfb-session.bash" "$PIXORRA" Xvfb xdotool xdpyinfo python3 feh ffplay
now() { date +%s.%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A 640 x 480 picture of one colour (entry 200: red in its palette; in the
# menu colours, which Pixorra's main screen shows, another colour, not black).
/usr/bin/python3 - "$SESSION_DIR/one.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
palette = bytearray(768)
palette[600:603] = b"\xff\x00\x00"
rows = b"".join(b"\0" + bytes([200]) * 640 for _ in range(480))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 640, 480, 8, 3, 0, 0, 0))
                              + chunk(b"PLTE", bytes(palette)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY

# once X Y COMMAND...: ms from the start of COMMAND to the change of pixel (X, Y).
once() {
  local x="$1" y="$2" log="$SESSION_DIR/watch.log" t0 pid
  shift 2
  python3 "$HERE/watch_pixel.py" "$x" "$y" 10 --changes 1 >"$log" &
  local watcher=$!
  sleep 0.3
  t0="$(now)"
  (cd "$SESSION_DIR" && exec env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$SESSION_DIR/config" \
    XDG_STATE_HOME="$SESSION_DIR/state" "$@" >/dev/null 2>&1) &
  pid=$!
  wait "$watcher"
  awk -v a="$t0" -v b="$(tail -1 "$log" | cut -d' ' -f1)" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  sleep 0.2
}

start_xvfb
# Pixorra's window opens in the middle of the 1600 x 1200 screen at scale 1,
# at (480, 360); feh's at the top left.  Both pixels lie outside Pixorra's panel.
for i in $(seq "$RUNS"); do once $((480 + 600)) $((360 + 440)) "$PIXORRA" --scale 1 --audio none one.png; done \
  >"$SESSION_DIR/ours"
for i in $(seq "$RUNS"); do once 600 440 feh one.png; done >"$SESSION_DIR/feh"
for i in $(seq "$RUNS"); do once 600 440 ffplay -loglevel quiet -left 0 -top 0 one.png; done >"$SESSION_DIR/ffplay"
ours="$(median <"$SESSION_DIR/ours")"
for peer in feh ffplay; do
  theirs="$(median <"$SESSION_DIR/$peer")"
  echo "start to the picture drawn: Pixorra $ours ms, $peer $theirs ms (medians of $RUNS); ratio $(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
done
