#!/usr/bin/env bash
# Smoke test of the real backend in a real X server (Xvfb): FBW_RT, started
# with the words "TestPlay x Window" from a link in a game folder that holds
# an empty game, opens a 640 x 480 window, draws black, stays near idle while
# it waits for frames, and ends cleanly on a close request to its window.
# Then, on the sample game's title, without and with a window manager, F4
# shows the picture at 3x centred on the 1024 x 768 screen and F4 again
# brings back the 640 x 480 window. SIGTERM and SIGINT end the game the
# normal way, also while a message box is open. A quiet start prints
# nothing; a soundfont that fails is told in one line.
set -eu
cd "$(dirname "$0")/.."
build=$PWD/${FBW_BUILD:-build}
exe=$build/programs/FBW_RT
[ -x "$exe" ] || { echo "smoke: $exe is missing (build first)"; exit 1; }
tmp=$(mktemp -d)
xvfb=""; game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "smoke: $*"; [ -f "$tmp/out" ] && cat "$tmp/out"; exit 1; }

cc -O1 -o "$tmp/x11-probe" scripts/x11-probe.c -lX11
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

mkdir -p "$tmp/home"
# The least game: an empty database and map tree. Test play skips the logo,
# and with no pictures the title stays black.
"$build/tools/fbw-makegame" "$tmp/game" --empty --title "FBW_RT smoke" --program "$exe"
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config SDL_AUDIODRIVER=dummy \
  "$tmp/game/FBW_RT" TestPlay x Window >"$tmp/out" 2>&1 &
game_pid=$!

win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name "^FBW_RT smoke$" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "FBW_RT ended before its window appeared"
  sleep 0.1
done
[ -n "$win" ] || fail "no window"
geometry=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
[ "$geometry" = "640x480" ] || fail "window is $geometry, not 640x480"
sleep 1
"$tmp/x11-probe" "$win" black || fail "the window is not black"

# F5 halves the window and doubles it again.
size() { xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}'; }
xdotool key --window "$win" F5
for _ in $(seq 50); do [ "$(size)" = 320x240 ] && break; sleep 0.1; done
[ "$(size)" = 320x240 ] || fail "F5 did not halve the window ($(size))"
xdotool key --window "$win" F5
for _ in $(seq 50); do [ "$(size)" = 640x480 ] && break; sleep 0.1; done
[ "$(size)" = 640x480 ] || fail "F5 did not restore the window ($(size))"

# Processor time over three seconds of waiting for frames.
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14+$15}' "/proc/$game_pid/stat")
sleep 3
t1=$(awk '{print $14+$15}' "/proc/$game_pid/stat")
pct=$(( (t1 - t0) * 100 / (3 * hz) ))
echo "smoke: FBW_RT used ${pct}% of one processor while waiting"
[ "$pct" -lt 35 ] || fail "FBW_RT is busy while it waits (${pct}%)"

"$tmp/x11-probe" "$win" close
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "FBW_RT did not end on the close request"
status=0; wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "FBW_RT ended with status $status"

# Full screen on the sample game's title, without and with a window manager.
"$build/tools/fbw-makegame" "$tmp/sample" --program "$exe"
fullscreen() { # $1: window manager or none
  local wm_pid="" pid win lit
  if [ "$1" != none ]; then
    "$1" >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config SDL_AUDIODRIVER=dummy \
    "$tmp/sample/FBW_RT" TestPlay x Window >"$tmp/out" 2>&1 &
  pid=$!
  game_pid=$pid
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "SAMPLE QUEST" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "$1: no window for the sample game"
  for _ in $(seq 100); do
    [ "$("$tmp/x11-probe" "$win" lit)" = "640x480+0+0" ] && break
    sleep 0.1
  done
  lit=$("$tmp/x11-probe" "$win" lit)
  [ "$lit" = "640x480+0+0" ] || fail "$1: the title fills $lit of the window, not 640x480"
  xdotool key --window "$win" F4
  for _ in $(seq 50); do [ "$("$tmp/x11-probe" root lit)" = "960x720+32+24" ] && break; sleep 0.1; done
  lit=$("$tmp/x11-probe" root lit)
  [ "$lit" = "960x720+32+24" ] || fail "$1: full screen shows the title at $lit, not 960x720+32+24"
  xdotool key --window "$win" F4
  for _ in $(seq 50); do [ "$(size)" = 640x480 ] && break; sleep 0.1; done
  [ "$(size)" = 640x480 ] || fail "$1: F4 did not bring the window back ($(size))"
  "$tmp/x11-probe" "$win" close
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1: FBW_RT did not end on the close request"
  wait "$pid" || fail "$1: FBW_RT ended with an error"
  game_pid=""
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  echo "smoke: full screen at 3x, centred ($1)"
}
fullscreen none
fullscreen openbox

# SIGTERM and SIGINT close the game as its close box does (status 0).
ends_on() { # $1: signal, $2: what the program shows
  local pid=$game_pid
  kill -"$1" "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "SIG$1 did not end FBW_RT ($2)"
  wait "$pid" || fail "FBW_RT ended with an error on SIG$1 ($2)"
  game_pid=""
  echo "smoke: SIG$1 ends the game ($2)"
}
for sig in TERM INT; do
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config SDL_AUDIODRIVER=dummy \
    "$tmp/sample/FBW_RT" TestPlay x Window >"$tmp/out" 2>&1 &
  game_pid=$!
  for _ in $(seq 100); do xdotool search --onlyvisible --name "SAMPLE QUEST" >/dev/null 2>&1 && break; sleep 0.1; done
  ends_on "$sig" "title"
  [ ! -s "$tmp/out" ] || fail "a quiet start printed something: $(cat "$tmp/out")"
done
# A soundfont setting that names no soundfont: one line says so, and which one plays instead.
mkdir -p "$tmp/badsf/.config/Quorvane"
head -c 4096 /dev/zero > "$tmp/bad.sf2"
echo "SoundFont=$tmp/bad.sf2" > "$tmp/badsf/.config/Quorvane/FBWKIT.conf"
HOME=$tmp/badsf XDG_CONFIG_HOME=$tmp/badsf/.config SDL_AUDIODRIVER=dummy \
  "$tmp/sample/FBW_RT" TestPlay x Window >"$tmp/out" 2>&1 &
game_pid=$!
for _ in $(seq 100); do xdotool search --onlyvisible --name "SAMPLE QUEST" >/dev/null 2>&1 && break; sleep 0.1; done
ends_on TERM "bad soundfont"
[ "$(grep -c "soundfont $tmp/bad.sf2 could not be loaded" "$tmp/out")" = 1 ] ||
  fail "a bad soundfont is not told in one line: $(cat "$tmp/out")"
grep -qE "ALSA lib|CRITICAL" "$tmp/out" && fail "library noise on the terminal: $(cat "$tmp/out")"
# The box that says the asset package is missing (SDL shows it in a child
# process): a signal closes it as if answered, and the program ends.
"$build/tools/fbw-makegame" "$tmp/nopackage" --empty --program "$exe"
sed -i 's/^FullPackageFlag=.*/FullPackageFlag=0/' "$tmp/nopackage/FBW_RT.ini"
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config SDL_AUDIODRIVER=dummy \
  "$tmp/nopackage/FBW_RT" x x Window >"$tmp/out" 2>&1 &
game_pid=$!
for _ in $(seq 100); do pgrep -P "$game_pid" >/dev/null && break; sleep 0.1; done
pgrep -P "$game_pid" >/dev/null || fail "no message box for the missing package"
sleep 0.5
ends_on TERM "message box"
echo "smoke: ok"
