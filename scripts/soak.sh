#!/usr/bin/env bash
# Soak test: the sample game under the headless harness, built with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), played by
# random keys for FBW_SOAK_FRAMES frames (default 200000) or until
# FBW_SOAK_SECONDS of wall time (default 600) have passed. Fails on any
# sanitizer report, an error box, a crash, or memory that keeps growing
# (the resident size in the last quarter of the run more than
# FBW_SOAK_GROWTH_MB, default 32, above its size at the end of the first
# quarter). The last line gives frames per second and peak memory.
set -eu
cd "$(dirname "$0")/.."
frames=${FBW_SOAK_FRAMES:-200000}
seconds=${FBW_SOAK_SECONDS:-600}
growth_mb=${FBW_SOAK_GROWTH_MB:-32}
seed=${FBW_SOAK_SEED:-1}
export FBW_BUILD=${FBW_ASAN_BUILD:-build-asan}
FBW_TARGETS="fbw-headless fbw-makegame" scripts/build.sh -DFBW_SANITIZE=ON -DFBW_BENCH=OFF

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$FBW_BUILD/tools/fbw-makegame" "$work/game" >/dev/null

# Random keys: mostly arrows and the decision key, sometimes cancel (the
# menu) or Shift; a key is held for 1 to 12 frames, with pauses between.
cat >"$work/keys.py" <<'EOF'
import random, sys
frames, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
keys = ["Down"] * 4 + ["Up"] * 4 + ["Left"] * 4 + ["Right"] * 4 + ["Enter"] * 5 + ["Escape", "Space", "Shift", "Z", "X"]
f = 30
while f < frames - 20:
    k = rng.choice(keys)
    hold = rng.randint(1, 12)
    print(f"{f} {k} down")
    print(f"{f + hold} {k} up")
    f += hold + rng.randint(1, 20)
EOF

# A small quarantine, so the resident size follows what the program holds.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=8}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$(date +%s.%N)
deadline=$(( $(date +%s) + seconds ))
played=0 runs=0 peak_kb=0 fail=0 timed_out=0
# The random keys may end the game from its title; a new run then plays
# on with the frames still to go (and the next seed).
while [ "$played" -lt "$frames" ] && [ "$fail" = 0 ] && [ "$timed_out" = 0 ]; do
  runs=$((runs + 1))
  left=$((frames - played))
  python3 - "$left" "$((seed + runs - 1))" >"$work/input.txt" <"$work/keys.py"
  "$FBW_BUILD/programs/fbw-headless" --game "$work/game" --home "$work/home" --seed "$((seed + runs - 1))" \
    --frames "$left" --input "$work/input.txt" --digest >"$work/digest.txt" 2>"$work/stderr.txt" &
  pid=$!
  # The resident size once a second, and a stop after the time allowed.
  : >"$work/rss.txt"
  while kill -0 "$pid" 2>/dev/null; do
    awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$work/rss.txt" || true
    if [ "$(date +%s)" -ge "$deadline" ]; then
      timed_out=1
      kill -TERM "$pid" 2>/dev/null || true
      break
    fi
    sleep 1
  done
  status=0
  wait "$pid" || status=$?
  n=$(grep -c '^frame ' "$work/digest.txt" || true)
  played=$((played + n))
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/stderr.txt"; then
    echo "soak: sanitizer report in run $runs (seed $((seed + runs - 1))):" >&2
    grep -E -A20 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/stderr.txt" | head -60 >&2
    fail=1
  fi
  if grep -q '^MESSAGEBOX' "$work/stderr.txt"; then
    echo "soak: an error box was shown in run $runs (seed $((seed + runs - 1))):" >&2
    grep '^MESSAGEBOX' "$work/stderr.txt" | head -5 >&2
    fail=1
  fi
  if [ "$timed_out" = 0 ] && [ "$status" != 0 ]; then
    echo "soak: fbw-headless exited with status $status in run $runs (seed $((seed + runs - 1)))" >&2
    tail -20 "$work/stderr.txt" >&2
    fail=1
  fi
  if [ "$n" = 0 ] && [ "$fail" = 0 ] && [ "$timed_out" = 0 ]; then
    echo "soak: run $runs played no frame" >&2
    fail=1
  fi
  read -r run_peak quarter_kb last_kb samples < <(awk '{v[NR] = $1; if ($1 > p) p = $1}
    END {q = int(NR / 4); if (q < 1) q = 1; m = 0; for (i = int(3 * NR / 4) + 1; i <= NR; ++i) if (v[i] > m) m = v[i];
         print p + 0, v[q] + 0, m + 0, NR}' "$work/rss.txt")
  [ "$run_peak" -gt "$peak_kb" ] && peak_kb=$run_peak
  # Growth is judged on runs long enough to show it.
  if [ "$samples" -ge 20 ] && [ "$quarter_kb" -gt 0 ] && [ $(( (last_kb - quarter_kb) / 1024 )) -gt "$growth_mb" ]; then
    echo "soak: memory grew from $((quarter_kb / 1024)) MB to $((last_kb / 1024)) MB in run $runs" >&2
    fail=1
  fi
done
end=$(date +%s.%N)
fps=$(awk -v n="$played" -v a="$start" -v b="$end" 'BEGIN {t = b - a; printf "%.0f", (t > 0 ? n / t : 0)}')
[ "$timed_out" = 1 ] && echo "soak: stopped after ${seconds} s"
echo "soak: $played frames in $runs runs, $(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.0f", b - a}') s, $fps frames per second, peak memory $((peak_kb / 1024)) MB"
exit "$fail"
