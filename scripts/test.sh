#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DFBW_TESTS=ON -DFBW_BENCH=ON "$@"
ctest --test-dir "${FBW_BUILD:-build}" --output-on-failure -j"$(nproc)"
