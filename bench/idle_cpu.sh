#!/bin/bash
# Idle CPU of the window: the program waits in its main loop under Xvfb for
# about 10 s; its user + system time over that span, from /proc/PID/stat.
# usage: idle_cpu.sh PIXORRA [SECONDS]
PIXORRA="$(realpath "${1:?usage: idle_cpu.sh PIXORRA [SECONDS]}")"
SECONDS_IDLE="${2:-10}"
. "$(dirname "$0")/../tests/e2e/xvfb-session.bash"
require_tools Xvfb xdotool xdpyinfo xwininfo

cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$PIXORRA_PID/stat"; }

start_xvfb
start_pixorra "$SESSION_DIR" --audio none
sleep 2  # past start-up, into the main loop
before="$(cpu_ticks)"
start_ns="$(date +%s%N)"
sleep "$SECONDS_IDLE"
after="$(cpu_ticks)"
end_ns="$(date +%s%N)"
hz="$(getconf CLK_TCK)"
threads="$(ls "/proc/$PIXORRA_PID/task" | wc -l)"
awk -v t=$((after - before)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v th="$threads" \
  'BEGIN { printf "idle CPU: %.1f%% of one core (%d threads)\n", 100 * t / hz / (ns / 1e9), th }'
xdotool key e
wait_exit 10
