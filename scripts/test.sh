#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
ctest --test-dir "${FBW_BUILD:-build}" --output-on-failure -j"$(nproc)"
