#!/usr/bin/env bash
# Installs what playing needs, builds only the player and the sample-game maker,
# makes the sample game and plays it in a window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
FBW_TARGETS="FBW_RT fbw-makegame" scripts/build.sh -DFBW_TESTS=OFF -DFBW_BENCH=OFF
game=build/game
build/tools/fbw-makegame "$game" --program "$PWD/build/programs/FBW_RT"
exec "$game/FBW_RT" x x Window
