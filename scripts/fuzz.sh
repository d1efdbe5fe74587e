#!/usr/bin/env bash
# Builds every libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a short, bounded time on its
# committed seed corpus. FBW_FUZZ_SECONDS sets the time per target.
set -eu
cd "$(dirname "$0")/.."
dir=${FBW_FUZZ_BUILD:-build-fuzz}
secs=${FBW_FUZZ_SECONDS:-10}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFBW_FUZZ=ON \
  -DFBW_TESTS=OFF -DFBW_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"
shopt -s nullglob
status=0
# Undefined behaviour is a failure like a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
for bin in "$dir"/tests/fuzz/fuzz_*; do
  name=$(basename "$bin"); name=${name#fuzz_}
  corpus=tests/fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "fuzzing $name for ${secs}s"
  if ! "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$dir/crash-$name-" "$work" >"$dir/fuzz-$name.log" 2>&1; then
    echo "fuzz target $name failed:"; tail -40 "$dir/fuzz-$name.log"; status=1
  fi
  rm -rf "$work"
done
exit $status
