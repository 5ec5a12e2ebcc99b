#!/usr/bin/env bash
# The long fuzzing campaign: every target (or those named) to 10 million
# executions, in 6 parallel jobs each, starting from its committed corpus.
# Its build loads each picture input once, in the display geometry its size
# picks (PIXORRA_FUZZ_ONE_LOAD), where the test command's loads it in all.
# Results go to build-campaign/campaign/<target>/: the jobs' logs, the grown
# corpus, and crash-*/leak-*/timeout-* files for anything found, which belong
# in fuzz/corpus/<target>/ once mended.  A summary table goes to
# build-campaign/campaign/summary.md.
#
#   fuzz/campaign.sh [TARGET...]     (PIXORRA_CAMPAIGN_RUNS, PIXORRA_CAMPAIGN_JOBS)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-campaign"
runs="${PIXORRA_CAMPAIGN_RUNS:-10000000}"
jobs="${PIXORRA_CAMPAIGN_JOBS:-6}"
export OMP_NUM_THREADS=1
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXORRA_FUZZ=ON -DPIXORRA_FUZZ_ONE_LOAD=ON >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
mkdir -p "$build/campaign"
summary="$build/campaign/summary.md"
[ -f "$summary" ] || printf '| target | executions | exec/s per job | coverage (edges) | features | corpus | findings |\n|---|---|---|---|---|---|---|\n' >"$summary"
for name in "${targets[@]}"; do
  work="$build/campaign/$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp -r "$root/fuzz/corpus/$name/." "$work/corpus/"
  echo "campaign $name: $runs executions in $jobs jobs"
  (cd "$work" && "$build/fuzz/$name" -jobs="$jobs" -workers="$jobs" -runs=$((runs / jobs)) -timeout=30 \
      -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=1 corpus >"$work/driver.log" 2>&1) || true
  done_runs=$(cat "$work"/fuzz-*.log 2>/dev/null | grep -o 'Done [0-9]* runs' | awk '{s += $2} END {print s + 0}')
  rate=$(cat "$work"/fuzz-*.log 2>/dev/null | grep -o 'stat::average_exec_per_sec: *[0-9]*' | awk '{s += $2; n++} END {print n ? int(s / n) : 0}')
  cov=$(cat "$work"/fuzz-*.log 2>/dev/null | grep -o 'cov: [0-9]*' | awk '{if ($2 > m) m = $2} END {print m + 0}')
  ft=$(cat "$work"/fuzz-*.log 2>/dev/null | grep -o 'ft: [0-9]*' | awk '{if ($2 > m) m = $2} END {print m + 0}')
  corpus=$(ls "$work/corpus" | wc -l)
  findings=$(ls "$work" | grep -cE '^(crash|leak|timeout|oom|slow-unit)-' || true)
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$done_runs" "$rate" "$cov" "$ft" "$corpus" "$findings" >>"$summary"
  echo "campaign $name: $done_runs executions, $rate exec/s per job, cov $cov, $findings findings"
done
cat "$summary"
