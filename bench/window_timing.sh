#!/bin/bash
# The window's timing under Xvfb, as a user with a stopwatch sees it:
#   launch    from starting the program to its first frame on the screen
#   INFOS     how long the first title, the credits page and the second
#             title stay (the program waits 5, 15 and 10 s), from the colour
#             changes of one pixel of the screen
#   quit      from pressing E to the end of the process (also closing the window)
#   waiting   one wait_for_input(500) in the window against the host's clock
#             (measure_wait, built next to PIXORRA)
# usage: window_timing.sh PIXORRA [RUNS]
PIXORRA="$(realpath "${1:?usage: window_timing.sh PIXORRA [RUNS]}")"
RUNS="${2:-5}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/../tests/e2e/xvfb-session.bash" "$PIXORRA" Xvfb xdotool xdpyinfo xwininfo python3
watch() { python3 "$HERE/watch_pixel.py" "$@"; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'; }
now() { date +%s.%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

start_xvfb
# xvfb-session's screen is 1600 x 1200; a 640 x 480 window opens in its
# middle, at (480, 360), and the icon panel at (50, 54) in it.
PANEL_X=$((480 + 50 + 110)) PANEL_Y=$((360 + 54 + 46))

# Launch: from the start to the first frame, when the middle of the panel shows.
launch() {
  local log="$SESSION_DIR/launch.log" t0
  watch "$PANEL_X" "$PANEL_Y" 10 --changes 1 >"$log" &
  local watcher=$!
  sleep 0.3
  t0="$(now)"
  start_pixorra "$SESSION_DIR" --scale 1 --audio none
  wait "$watcher"
  ms "$t0" "$(tail -1 "$log" | cut -d' ' -f1)"
}

# Quit: E, then the process's end, polled every millisecond.
quit_with() {
  local t0 t1
  sleep 1
  if [ "$1" = key ]; then
    t0="$(now)"
    xdotool key e
  else
    close_window
    t0="$(cat "$SESSION_DIR/closed_at")"  # when the message went out, not when python started
  fi
  while [ -e "/proc/$PIXORRA_PID" ] && ! grep -q '^State:.Z' "/proc/$PIXORRA_PID/status" 2>/dev/null; do
    sleep 0.001
  done
  t1="$(now)"
  wait_exit 5
  ms "$t0" "$t1"
}

for i in $(seq "$RUNS"); do launch; quit_with key; done >"$SESSION_DIR/runs"
paste - - <"$SESSION_DIR/runs" >"$SESSION_DIR/pairs"
echo "launch to first frame: median $(cut -f1 "$SESSION_DIR/pairs" | median) ms over $RUNS runs ($(cut -f1 "$SESSION_DIR/pairs" | tr '\n' ' '))"
echo "quit after E:          median $(cut -f2 "$SESSION_DIR/pairs" | median) ms ($(cut -f2 "$SESSION_DIR/pairs" | tr '\n' ' '))"
for i in $(seq "$RUNS"); do start_pixorra "$SESSION_DIR" --scale 1 --audio none; quit_with close; done >"$SESSION_DIR/closes"
echo "quit by closing:       median $(median <"$SESSION_DIR/closes") ms ($(tr '\n' ' ' <"$SESSION_DIR/closes"))"

# INFOS: the top-left pixel is black on the main screen, the sky on both
# title pictures and black on the credits page; the fade darkens it.
start_pixorra "$SESSION_DIR" --scale 1 --audio none
window_origin
sleep 1
log="$SESSION_DIR/infos.log"
watch "$WINDOW_X" "$WINDOW_Y" 45 >"$log" &
watcher=$!
sleep 0.5
xdotool key i
wait "$watcher"
xdotool key e
wait_exit 5
python3 - "$log" <<'PY'
import sys
rows = [line.split() for line in open(sys.argv[1])]
times = [float(t) for t, _ in rows]
colours = [c for _, c in rows]
# black -> sky (title 1) -> black (credits) -> sky (title 2) -> darker ... (fade)
sky = colours[1]
t_title, t_credits, t_orbit = times[1], times[2], times[3]
t_fade = times[4] if len(times) > 4 else float("nan")
for name, took, want in (("first title", t_credits - t_title, 5), ("credits page", t_orbit - t_credits, 15),
                         ("second title", t_fade - t_orbit, 10)):
    print("INFOS %-13s %6.2f s (waits %2d s: %+.1f%%)" % (name + ":", took, want, 100 * (took - want) / want))
PY

# The sleeping rule: a wait_for_input(500) pass should last half a second.
MEASURE_WAIT="$(dirname "$PIXORRA")/measure_wait"
if [ -x "$MEASURE_WAIT" ]; then
  for i in $(seq "$RUNS"); do
    (cd "$SESSION_DIR" && env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software XDG_CONFIG_HOME="$PIXORRA_CONFIG" \
      XDG_STATE_HOME="$SESSION_DIR/state" "$MEASURE_WAIT" 500 --scale 1)
  done | sed -n 's/^wait_for_input(500): \([0-9.]*\) ms$/\1/p' >"$SESSION_DIR/waits"
  echo "wait_for_input(500):   median $(median <"$SESSION_DIR/waits") ms ($(tr '\n' ' ' <"$SESSION_DIR/waits"))"
else
  echo "wait_for_input(500):   $MEASURE_WAIT is not built (PIXORRA_BENCH=ON builds it)"
fi
