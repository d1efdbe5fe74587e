#!/usr/bin/env bash
# Installs what is missing, builds, makes the sample game and plays it in a window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
game=build/game
build/tools/fbw-makegame "$game" --program "$PWD/build/programs/FBW_RT"
exec "$game/FBW_RT" x x Window
