#!/usr/bin/env bash
# Configures and builds into build/ (or $FBW_BUILD), passing extra CMake options through.
set -eu
cd "$(dirname "$0")/.."
dir=${FBW_BUILD:-build}
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
