#!/usr/bin/env bash
# Sets up a new machine, builds Pixorra and runs every test: the unit tests,
# the scenario scripts, the end-to-end window test and, briefly, each fuzz
# target over its seed corpus, and the monkey test.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
pixorra_install
pixorra_build
ctest --test-dir "$PIXORRA_BUILD" --output-on-failure --timeout 300 -j"$(nproc)"

# The fuzz targets: a separate clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
fuzz_build="$PIXORRA_BUILD-fuzz"
CC=clang CXX=clang++ cmake -S "$PIXORRA_ROOT" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIXORRA_FUZZ=ON >/dev/null
cmake --build "$fuzz_build" -j"$(nproc)"
fuzz_seconds="${PIXORRA_FUZZ_SECONDS:-20}"
failed=0
passed=0
for src in "$PIXORRA_ROOT"/fuzz/*.cpp; do
  name="$(basename "$src" .cpp)"
  corpus="$(mktemp -d)"
  cp -r "$PIXORRA_ROOT/fuzz/corpus/$name/." "$corpus/" 2>/dev/null || true
  echo "fuzzing $name for ${fuzz_seconds}s"
  if "$fuzz_build/fuzz/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
      -artifact_prefix="$fuzz_build/$name-" "$corpus" >"$fuzz_build/$name.log" 2>&1; then
    passed=$((passed + 1))
  else
    tail -40 "$fuzz_build/$name.log"
    failed=$((failed + 1))
  fi
  rm -rf "$corpus"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

# The monkey test, and the held-key and file-size scenarios again, with the
# sanitized program the fuzz build makes too.
python3 "$PIXORRA_ROOT/tests/monkey/monkey.py" check --pixorra "$fuzz_build/pixorra"
for scenario in held_keys file_size_limit; do
  bash "$PIXORRA_ROOT/tests/scenario/$scenario.sh" "$fuzz_build/pixorra" "$fuzz_build"
done
