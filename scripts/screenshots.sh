#!/usr/bin/env bash
# Makes the sample game and captures the README's pictures with the headless
# harness: docs/title.png (the title with its command window open) and
# docs/battle.png (a test battle against the ogre's troop on the meadow's
# ground, the hero's commands open), each 320 x 240, and copies of both at
# twice the size (docs/title-2x.png, docs/battle-2x.png), which the README shows.
# First it installs what is missing (all that scripts/test.sh needs, since a
# new build directory is configured with the test suite) and builds the three
# programs it uses, into build/ (or $FBW_BUILD). FBW_SHOTS_PREBUILT=1 uses
# the programs already built there instead; FBW_SHOTS_DIR names another
# folder to write the pictures into.
set -eu
cd "$(dirname "$0")/.."
build=${FBW_BUILD:-build}
out=${FBW_SHOTS_DIR:-docs}
if [ -z "${FBW_SHOTS_PREBUILT:-}" ]; then
  scripts/install-deps.sh
  FBW_TARGETS="fbw-headless fbw-makegame fbw-zoompng" scripts/build.sh
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
"$build/tools/fbw-makegame" "$work/game" >/dev/null

# Title: the start-up logo, then the title picture fading in; by frame 300 it
# stands still with the command window open.
"$build/programs/fbw-headless" --game "$work/game" --home "$work/home" --frames 300 \
  --capture 300:"$out/title.png" 2>/dev/null

# Battle test (words: BattleTest, no HideTitle, Window; troop 4, backdrop
# kind 0, normal condition, terrain 1): by frame 400 the hero's gauge is full
# and his command window is open.
"$build/programs/fbw-headless" --game "$work/game" --home "$work/home" --frames 400 \
  --capture 400:"$out/battle.png" -- BattleTest x Window 4 0 0 1 2>/dev/null

for shot in title battle; do
  "$build/tools/fbw-zoompng" "$out/$shot.png" "$out/$shot-2x.png" 2
done
echo "Wrote $out/title.png, $out/battle.png and their -2x copies."
