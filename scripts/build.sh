#!/usr/bin/env bash
# Configures and builds into build/ (or $FBW_BUILD), passing extra CMake options through;
# $FBW_TARGETS, when set, names the only targets to build.
set -eu
cd "$(dirname "$0")/.."
dir=${FBW_BUILD:-build}
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
targets=()
for t in ${FBW_TARGETS:-}; do targets+=(--target "$t"); done
# One compiler a processor, but no more than about one a free gigabyte and
# none started while the machine is already busier than its processors, so
# builds that share a machine do not run it out of memory.
jobs=$(nproc)
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo "$jobs")
[ "$mem_gb" -lt "$jobs" ] && jobs=$mem_gb
[ "$jobs" -lt 2 ] && jobs=2
cmake --build "$dir" -j"$jobs" "${targets[@]}" -- -l"$(nproc)"
