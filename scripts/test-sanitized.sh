#!/usr/bin/env bash
# Builds the whole test suite a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-asan/) and runs it, so memory
# faults and undefined behaviour fail the run.
set -eu
cd "$(dirname "$0")/.."
export FBW_BUILD=${FBW_ASAN_BUILD:-build-asan}
scripts/build.sh -DFBW_SANITIZE=ON -DFBW_BENCH=OFF "$@"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$FBW_BUILD" --output-on-failure -j"$(nproc)"
