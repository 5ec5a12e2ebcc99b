#!/bin/bash
# CPU of the window in its main loop under Xvfb, each case over SECONDS
# (default 10): the time the process's threads ran (nanoseconds, from
# /proc/PID/task/*/schedstat) over the span, as a share of one core.  A reference `sleep` is measured the same
# way at the same time, to show what the measurement itself reads as zero.
#   still            nothing happens (scale 2)
#   moving 10 Hz     the pointer moves over the icon panel every 100 ms (scale 2)
#   moving 100 Hz    the pointer moves over the panel 100 times a second (scale 1 and 3)
#   a tool           LINE's cross-hair follows the pointer over the picture at 100 Hz
#                    (scale 1 and 3)
# Beside the program's share, the X server's share over the same span.
# usage: idle_cpu.sh PIXORRA [SECONDS]
PIXORRA="$(realpath "${1:?usage: idle_cpu.sh PIXORRA [SECONDS]}")"
SPAN="${2:-10}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/../tests/e2e/xvfb-session.bash" "$PIXORRA" Xvfb xdotool xdpyinfo xwininfo python3

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d", t }'; }
share() { awk -v t="$1" -v ns="$2" 'BEGIN { printf "%.3f%%", 100 * t / ns }'; }

# measure NAME RATE SCALE [KEY]: starts the window, waits past start-up,
# types KEY (a tool), measures.
measure() {
  local name="$1" rate="$2" scale="$3" key="${4:-}"
  start_pixorra "$SESSION_DIR" --scale "$scale" --audio none
  window_origin
  sleep 2
  sleep 1000 & local reference=$!
  # The icon panel lies at (50, 54) to (269, 145) of the 640 x 480 screen;
  # the circle round its middle stays on it, so every move is drawn.  A
  # tool's circle lies in the picture's right half, away from the panel.
  local cx=$((WINDOW_X + 160 * scale)) cy=$((WINDOW_Y + 100 * scale))
  if [ -n "$key" ]; then
    cx=$((WINDOW_X + 440 * scale)) cy=$((WINDOW_Y + 300 * scale))
    xdotool type "$key"
  fi
  xdotool mousemove "$cx" "$cy"
  sleep 0.3
  local before ref_before start_ns x_before
  before="$(cpu_ns "$PIXORRA_PID")"
  ref_before="$(cpu_ns "$reference")"
  x_before="$(cpu_ns "$XVFB_PID")"
  start_ns="$(date +%s%N)"
  if [ "$rate" = 0 ]; then
    sleep "$SPAN"
  else
    python3 "$HERE/move_pointer.py" "$rate" "$SPAN" "$cx" "$cy" $((30 * scale))
  fi
  local ns=$(($(date +%s%N) - start_ns))
  local used=$(($(cpu_ns "$PIXORRA_PID") - before)) ref=$(($(cpu_ns "$reference") - ref_before))
  local xused=$(($(cpu_ns "$XVFB_PID") - x_before))
  local threads rss
  threads="$(ls "/proc/$PIXORRA_PID/task" | wc -l)"
  rss="$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$PIXORRA_PID/status")"
  printf "%-34s %8s + X server %8s   (reference sleep %s; %d thread%s, %s MiB resident)\n" "$name" \
    "$(share "$used" "$ns")" "$(share "$xused" "$ns")" "$(share "$ref" "$ns")" "$threads" \
    "$([ "$threads" = 1 ] || echo s)" "$rss"
  kill "$reference"
  [ -n "$key" ] && xdotool click 3 && sleep 0.3
  xdotool key e
  wait_exit 10
}

start_xvfb
echo "CPU of one core over ${SPAN} s, in the main loop under Xvfb"
measure "still, scale 2" 0 2
measure "moving every 100 ms, scale 2" 10 2
measure "moving at 100 Hz, scale 1" 100 1
measure "moving at 100 Hz, scale 3" 100 3
measure "LINE's cross-hair at 100 Hz, scale 1" 100 1 1
measure "LINE's cross-hair at 100 Hz, scale 3" 100 3 1
