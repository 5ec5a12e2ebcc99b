#!/usr/bin/env bash
# FLI/FLC decoding, side by side and like with like: the program's player and
# libavcodec's FLIC decoder, both in process over the same files in memory
# (build/bench/decode_vs_ffmpeg --animation: every frame of the file 20 times,
# best of three rounds, ffmpeg's packets read once, thread_count 1).  The
# files are the 500-frame animations BM_PlayFrames of pixorra_bench writes;
# its own figure (the player reading the file through the DOS layer) is
# printed too.
# Usage: bench/flic_vs_ffmpeg.sh BUILD_DIR
set -eu
build="${1:?usage: $0 BUILD_DIR}"
export FLIC_BENCH_DIR="${FLIC_BENCH_DIR:-/tmp/pixorra_flic_bench}"
mkdir -p "$FLIC_BENCH_DIR"
[ -x "$build/bench/decode_vs_ffmpeg" ] || { echo "needs $build/bench/decode_vs_ffmpeg (libavcodec-dev)"; exit 1; }

"$build/bench/pixorra_bench" --benchmark_filter=BM_PlayFrames --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$FLIC_BENCH_DIR/bench.csv"
for k in 0 1; do
  awk -F, -v n="\"BM_PlayFrames/${k}_median\"" '$1 == n { printf "pixorra_bench BM_PlayFrames/%s (from the file): %.0f fps\n", '"$k"', $7 }' \
    "$FLIC_BENCH_DIR/bench.csv"
done
"$build/bench/decode_vs_ffmpeg" --animation "$FLIC_BENCH_DIR/long.fli" "$FLIC_BENCH_DIR/long.flc"
