#!/usr/bin/env bash
# Sets up a new machine, builds Pixorra and runs every test: the unit tests,
# the scenario scripts, the end-to-end window test, each fuzz target over
# its corpus and a fixed number of mutations, and the monkey test.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
pixorra_install test
pixorra_build
ctest --test-dir "$PIXORRA_BUILD" --output-on-failure --timeout 300 -j"$(nproc)"

# The fuzz targets: a separate clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer.  Each target runs over its committed corpus
# (every crash ever found is there as a regression file) and then a fixed
# number of mutations from a fixed seed, so the answer is the same on every
# run; fuzz/campaign.sh runs the long campaigns.
fuzz_build="$PIXORRA_BUILD-fuzz"
CC=clang CXX=clang++ cmake -S "$PIXORRA_ROOT" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIXORRA_FUZZ=ON >/dev/null
cmake --build "$fuzz_build" -j"$(nproc)"
fuzz_runs="${PIXORRA_FUZZ_RUNS:-50000}"
export OMP_NUM_THREADS=1  # the quantizer's threads would only make the runs slower
# Without address-space randomization: the stack's alignment decides some of
# the coverage libFuzzer counts (its depth), and with it the runs.
fuzz_prefix=""
setarch "$(uname -m)" -R true 2>/dev/null && fuzz_prefix="setarch $(uname -m) -R"
fuzz_one() {
  local name="$1" work="$fuzz_build/fuzz-test/$1"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp -r "$PIXORRA_ROOT/fuzz/corpus/$name/." "$work/corpus/"
  if $fuzz_prefix "$fuzz_build/fuzz/$name" -seed=1 -runs="$fuzz_runs" -reload=0 -timeout=30 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/log")"
  else
    tail -40 "$work/log"
    echo "fuzz $name: FAILED (see $work)"
    return 1
  fi
}
export -f fuzz_one
export fuzz_build fuzz_runs fuzz_prefix PIXORRA_ROOT
names=()
for src in "$PIXORRA_ROOT"/fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
failed=0
printf '%s\n' "${names[@]}" | xargs -P 4 -I{} bash -c 'fuzz_one {}' || failed=1
echo "fuzz: ${#names[@]} targets, $([ "$failed" -eq 0 ] && echo "all passed" || echo "some FAILED")"
[ "$failed" -eq 0 ]

# The monkey test, and the held-key and file-size scenarios again, with the
# sanitized program the fuzz build makes too.
/usr/bin/python3 "$PIXORRA_ROOT/tests/monkey/monkey.py" check --pixorra "$fuzz_build/pixorra"
for scenario in held_keys file_size_limit; do
  bash "$PIXORRA_ROOT/tests/scenario/$scenario.sh" "$fuzz_build/pixorra" "$fuzz_build"
done
