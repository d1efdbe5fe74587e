#!/usr/bin/env bash
# Configures and builds into build/ (or $FBW_BUILD), passing extra CMake options through;
# $FBW_TARGETS, when set, names the only targets to build.
set -eu
cd "$(dirname "$0")/.."
dir=${FBW_BUILD:-build}
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
targets=()
for t in ${FBW_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
