#!/bin/bash
# CPU of the window under Xvfb while colours cycle, each case over SECONDS
# (default 10), measured as bench/idle_cpu.sh does (the threads' run time
# from /proc/PID/task/*/schedstat over the span, as a share of one core),
# and the process's voluntary context switches a second as a measure of its
# wake-ups.  Every step of a range changes the colours of the whole screen,
# so the window converts and shows the whole screen once a step.
#   cycling off          a picture with four ranges, CYCLE off
#   slow ranges          CYCLE on: 5, 6, 8 and 10 steps a second
#   slow ranges, VIEW    the same in the picture-colour view
#   fast ranges          CYCLE on: 8, 16, 30 and 60 steps a second
# usage: cycling_cpu.sh PIXORRA [SECONDS]
PIXORRA="$(realpath "${1:?usage: cycling_cpu.sh PIXORRA [SECONDS]}")"
SPAN="${2:-10}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/../tests/e2e/xvfb-session.bash" "$PIXORRA" Xvfb xdotool xdpyinfo xwininfo python3

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d", t }'; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
share() { awk -v t="$1" -v ns="$2" 'BEGIN { printf "%.3f%%", 100 * t / ns }'; }

python3 "$HERE/cycling_picture.py" "$SESSION_DIR/slow.png" slow
python3 "$HERE/cycling_picture.py" "$SESSION_DIR/fast.png" fast

# measure NAME PICTURE KEYS...: starts the window on the picture, types the keys, measures.
measure() {
  local name="$1" picture="$2"
  shift 2
  start_pixorra "$SESSION_DIR" --scale 1 --audio none "$picture"
  sleep 2
  for k in "$@"; do xdotool key "$k"; sleep 0.3; done
  sleep 1
  local before wake_before start_ns
  before="$(cpu_ns "$PIXORRA_PID")"
  wake_before="$(wakeups "$PIXORRA_PID")"
  start_ns="$(date +%s%N)"
  sleep "$SPAN"
  local ns=$(($(date +%s%N) - start_ns))
  local used=$(($(cpu_ns "$PIXORRA_PID") - before)) woken=$(($(wakeups "$PIXORRA_PID") - wake_before))
  printf "%-22s %8s of a core, %6.1f wake-ups a second\n" "$name" "$(share "$used" "$ns")" \
    "$(awk -v w="$woken" -v s="$SPAN" 'BEGIN { print w / s }')"
  xdotool key e
  wait_exit 10
}

start_xvfb
echo "CPU of one core over ${SPAN} s, a 640 x 480 picture with four cycling ranges, under Xvfb"
measure "cycling off" slow.png
measure "slow ranges" slow.png c
measure "slow ranges, VIEW" slow.png v c
measure "fast ranges" fast.png c
