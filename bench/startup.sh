#!/bin/bash
# Start-up without a window: a headless run with an empty script (start-up,
# then "script ended" at the main loop's first input), the median wall time
# of RUNS runs, beside a converter's start (`pcxtoppm --version`) and
# /bin/true started the same way, and the ratio to the converter.
# usage: startup.sh PIXORRA [RUNS]
PIXORRA="$(realpath "${1:?usage: startup.sh PIXORRA [RUNS]}")"
RUNS="${2:-300}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Never the user's kept sessions or settings.
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
: >"$work/empty.txt"
cd "$work" && python3 - "$RUNS" "$PIXORRA" <<'PY'
import subprocess, sys, time
runs, pixorra = int(sys.argv[1]), sys.argv[2]
def median_ms(command):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    times.sort()
    return 1000 * times[len(times) // 2]
ours = median_ms([pixorra, "--headless", "--script", "empty.txt"])
peer = median_ms(["pcxtoppm", "--version"])
true = median_ms(["/bin/true"])
print("headless start-up, empty script: %.2f ms median of %d; pcxtoppm --version %.2f ms (ratio %.2f); /bin/true %.2f ms"
      % (ours, runs, peer, ours / peer, true))
PY
