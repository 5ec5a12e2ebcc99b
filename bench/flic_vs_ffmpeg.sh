#!/usr/bin/env bash
# FLI/FLC decoding, side by side: the player's frames per second from
# pixorra_bench (BM_PlayFrames, which also writes the two files) and ffmpeg's
# decoder on the same files (ffmpeg -benchmark to the null muxer, its real time
# over the frames decoded).
# Usage: bench/flic_vs_ffmpeg.sh BUILD_DIR
set -eu
build="${1:?usage: $0 BUILD_DIR}"
export FLIC_BENCH_DIR="${FLIC_BENCH_DIR:-/tmp/pixorra_flic_bench}"
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed"; exit 1; }

"$build/bench/pixorra_bench" --benchmark_filter=BM_PlayFrames --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$FLIC_BENCH_DIR/bench.csv"
ours() {  # the median items_per_second of BM_PlayFrames/$1
  awk -F, -v n="\"BM_PlayFrames/$1_median\"" '$1 == n { printf "%.0f", $7 }' "$FLIC_BENCH_DIR/bench.csv"
}

theirs() {  # frames per second: the file looped 20 times, the best real time of three runs
  local best="" count=0
  for _ in 1 2 3; do
    local out t
    out=$(ffmpeg -hide_banner -nostats -benchmark -stream_loop 19 -i "$1" -f null - 2>&1)
    t=$(sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' <<<"$out")
    count=$(sed -n 's/^frame= *\([0-9]*\).*/\1/p' <<<"$out" | tail -1)
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
  done
  awk -v t="$best" -v n="$count" 'BEGIN { printf "%.0f", n / t }'
}

printf "%-6s %14s %14s %8s\n" file "pixorra fps" "ffmpeg fps" ratio
for kind in fli:0 flc:1; do
  ext="${kind%%:*}"
  mine=$(ours "${kind##*:}")
  other=$(theirs "$FLIC_BENCH_DIR/long.$ext")
  printf "%-6s %14s %14s %8.2f\n" "$ext" "$mine" "$other" "$(awk -v a="$mine" -v b="$other" 'BEGIN { print a / b }')"
done
