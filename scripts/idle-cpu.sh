#!/usr/bin/env bash
# Processor use of FBW_RT while a game waits, in a real X server (Xvfb):
# the sample game's title with its music, and an empty game, each in a
# window for 10 seconds (after a few seconds to settle), read from /proc.
# Also the processor time of the start-up against its wall time, up to the
# moment the window shows. The last line prints the three figures with
# their goals: title at most 4 % of one core, empty game at most 1 %,
# start-up processor time at most 1.5 times its wall time. Before it, each
# game's share split by thread (the main thread, the audio thread, the
# renderer's workers, with the wake-ups a second of each), which a loaded
# machine disturbs less than the total, and the machine's load.
set -eu
cd "$(dirname "$0")/.."
build=$PWD/${FBW_BUILD:-build}
exe=$build/programs/FBW_RT
seconds=${IDLE_SECONDS:-10}
[ -x "$exe" ] || { echo "idle-cpu: $exe is missing (build first)"; exit 1; }
tmp=$(mktemp -d)
xvfb=""; game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "idle-cpu: $*"; [ -f "$tmp/out" ] && cat "$tmp/out"; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14+$15}' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }

# Starts the game in FOLDER with the words WORDS..., waits for its window
# titled TITLE and sets game_pid and startup (processor ms : wall ms).
start() {
  local folder=$1 title=$2; shift 2
  local t0; t0=$(now_ms)
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config SDL_AUDIODRIVER=dummy \
    "$folder/FBW_RT" "$@" >"$tmp/out" 2>&1 &
  game_pid=$!
  for _ in $(seq 1000); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
      local cpu wall
      cpu=$(( $(ticks "$game_pid") * 1000 / hz ))
      wall=$(( $(now_ms) - t0 ))
      startup="$cpu:$wall"
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "FBW_RT ended before its window appeared"
    sleep 0.01
  done
  fail "no window"
}

# Each thread's time on the processor so far, in nanoseconds, its name and
# its wake-ups (the times it gave up the processor to wait), one
# "TID NS NAME WAKEUPS" a line (schedstat counts finer than the clock ticks
# of stat).
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0) $(tr -d ' ' <"$t/comm" 2>/dev/null)" \
      "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null || echo 0)"
  done
}

# The share of each kind of thread between two lists of threads(): the main
# thread, then the others by name (numbers dropped, so the renderer's
# workers count as one), largest first, each with its wake-ups a second.
thread_shares() {
  awk -v pid="$game_pid" -v secs="$seconds" '
    NR == FNR { before[$1] = $2; woke[$1] = $4; next }
    {
      name = ($1 == pid) ? "main" : $3
      if (name != "main") sub(/-[0-9]+$/, "", name)
      ns[name] += $2 - before[$1]
      wakes[name] += $4 - woke[$1]
    }
    END {
      for (n in ns) if (ns[n] > 0) printf "%d %s %d\n", ns[n], n, wakes[n]
    }' "$1" "$2" | sort -rn | awk -v secs="$seconds" '
    { line = line sep sprintf("%s %.2f %% (%d/s)", $2, $1 / (secs * 1e7), $3 / secs); sep = ", "; total += $1 }
    END { printf "%s (all threads %.2f %%)\n", line, total / (secs * 1e7) }'
}

# Processor share of the running game over the measuring time, in tenths of
# a percent of one core; the threads' shares go to the file named by $1.
measure() {
  sleep 3
  local a b
  threads "$game_pid" >"$tmp/threads-a"
  a=$(ticks "$game_pid")
  sleep "$seconds"
  b=$(ticks "$game_pid")
  threads "$game_pid" >"$tmp/threads-b"
  thread_shares "$tmp/threads-a" "$tmp/threads-b" >"$1"
  echo $(( (b - a) * 1000 / (seconds * hz) ))
}

stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

tenths() { printf '%d.%d' $(( $1 / 10 )) $(( $1 % 10 )); }

mkdir -p "$tmp/home"
"$build/tools/fbw-makegame" "$tmp/sample" --title "FBW_RT idle sample" --program "$exe" >/dev/null
"$build/tools/fbw-makegame" "$tmp/empty" --empty --title "FBW_RT idle empty" --program "$exe" >/dev/null

# The sample game from its logo to its title, the music playing.
start "$tmp/sample" "FBW_RT idle sample" x x Window
sample_startup=$startup
title=$(measure "$tmp/title-threads")
stop
echo "idle-cpu: sample game's title with its music: $(tenths "$title") % of one core"
echo "idle-cpu:   by thread: $(cat "$tmp/title-threads")"

start "$tmp/empty" "FBW_RT idle empty" TestPlay x Window
empty=$(measure "$tmp/empty-threads")
stop
echo "idle-cpu: empty game: $(tenths "$empty") % of one core"
echo "idle-cpu:   by thread: $(cat "$tmp/empty-threads")"
echo "idle-cpu: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

cpu=${sample_startup%:*}; wall=${sample_startup#*:}
[ "$wall" -gt 0 ] || wall=1
startup_ratio=$(( cpu * 100 / wall ))
echo "idle-cpu: start-up to the window: ${cpu} ms of processor time in ${wall} ms"
printf 'idle-cpu: title %s %% (goal 4), empty %s %% (goal 1), start-up processor/wall %d.%02d (goal 1.5)\n' \
  "$(tenths "$title")" "$(tenths "$empty")" $(( startup_ratio / 100 )) $(( startup_ratio % 100 ))
