#!/usr/bin/env bash
# Builds every libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all side by side for a bounded
# time, each starting from its committed seed corpus.
#
#   FBW_FUZZ_SECONDS  time per target (default 10)
#   FBW_FUZZ_JOBS     targets run at once (default: the processors, as far
#                     as memory allows each its 2 GB limit)
#   FBW_FUZZ_BUILD    build folder (default build-fuzz)
#   FBW_FUZZ_ONLY     a space-separated list of target names to run instead of all
#
# New corpus entries stay outside the repository: each target works in
# $FBW_FUZZ_BUILD/corpus/NAME, which later runs go on from, and a crash,
# leak or undefined behaviour leaves its input as $FBW_FUZZ_BUILD/crash-NAME-*
# and its log as $FBW_FUZZ_BUILD/fuzz-NAME.log. The committed corpus in
# tests/fuzz/corpus is only read; copy an entry there by hand to keep it.
set -eu
cd "$(dirname "$0")/.."
dir=${FBW_FUZZ_BUILD:-build-fuzz}
secs=${FBW_FUZZ_SECONDS:-10}
rss_mb=2048
if [ -z "${FBW_FUZZ_JOBS:-}" ]; then
  avail_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null || echo 0)
  jobs=$(nproc)
  by_mem=$((avail_mb / rss_mb))
  [ "$by_mem" -lt "$jobs" ] && jobs=$by_mem
  [ "$jobs" -lt 1 ] && jobs=1
else
  jobs=$FBW_FUZZ_JOBS
fi
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFBW_FUZZ=ON \
  -DFBW_TESTS=OFF -DFBW_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"
# Undefined behaviour is a failure like a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

shopt -s nullglob
names=()
for bin in "$dir"/tests/fuzz/fuzz_*; do
  name=$(basename "$bin"); name=${name#fuzz_}
  if [ -n "${FBW_FUZZ_ONLY:-}" ] && [[ " $FBW_FUZZ_ONLY " != *" $name "* ]]; then continue; fi
  names+=("$name")
done
if [ ${#names[@]} -eq 0 ]; then echo "no fuzz targets to run"; exit 1; fi
echo "fuzzing ${#names[@]} targets for ${secs}s each, $jobs at a time"

# One target: its working corpus is seeded from the committed one; the exit
# status is libFuzzer's.
run_one() {
  local name=$1 work="$dir/corpus/$1"
  mkdir -p "$work"
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name"/. "$work"/ 2>/dev/null || true
  "$dir/tests/fuzz/fuzz_$name" -max_total_time="$secs" -timeout=10 -rss_limit_mb="$rss_mb" \
    -print_final_stats=0 -artifact_prefix="$dir/crash-$name-" "$work" >"$dir/fuzz-$name.log" 2>&1
}

declare -A pids=()
status=0
# Waits for one running target and reports it.
reap() {
  local done_pid name rc=0
  wait -n -p done_pid || rc=$?
  name=${pids[$done_pid]}
  unset "pids[$done_pid]"
  if [ "$rc" -ne 0 ]; then
    echo "fuzz target $name failed:"; tail -40 "$dir/fuzz-$name.log"; status=1
  else
    echo "fuzz target $name: no failure in ${secs}s"
  fi
}
for name in "${names[@]}"; do
  while [ ${#pids[@]} -ge "$jobs" ]; do reap; done
  run_one "$name" &
  pids[$!]=$name
done
while [ ${#pids[@]} -gt 0 ]; do reap; done
exit $status
