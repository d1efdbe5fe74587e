#!/usr/bin/env bash
# Installs what is missing, builds, makes the sample game and plays it in a window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
game=build/game
mkdir -p "$game"
printf '[FBW_RT]\nFullPackageFlag=1\nGameTitle=FBW_RT\n' > "$game/FBW_RT.ini"
ln -sf "$PWD/build/programs/FBW_RT" "$game/FBW_RT"
exec "$game/FBW_RT" x x Window
