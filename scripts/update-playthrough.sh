#!/usr/bin/env bash
# Writes the golden digests of the sample adventure's scripted playthrough
# anew (tests/playthrough/adventure.digest) after an intended change of the
# game or of its pictures: the sample game is written by fbw-makegame, then
# fbw-headless replays tests/playthrough/adventure.input with its seed and
# prints the digest of every frame, stored as runs of equal digests.
# With --route, the input is first written anew from adventure.route by
# scripts/playthrough-route.py (when the game's content moved the route).
# Uses the build in build/ (or $FBW_BUILD); build it first.
set -eu
cd "$(dirname "$0")/.."
build=${FBW_BUILD:-build}
dir=tests/playthrough
seed=$(cat "$dir/adventure.seed")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/fbw-makegame" "$work/game" >/dev/null
if [ "${1:-}" = "--route" ]; then
  python3 scripts/playthrough-route.py "$dir/adventure.route" "$dir/adventure.input" --game "$work/game" \
    --seed "$seed" --headless "$build/programs/fbw-headless" --dump "$build/tools/fbw-dump" >/dev/null
  rm -f "$work"/game/Save*.vsd
fi
# The run ends at the last milestone, back on the title.
frames=$(awk '$2 == "milestone" { last = $4 } END { print last }' "$dir/adventure.input")
"$build/programs/fbw-headless" --game "$work/game" --home "$work/home" --seed "$seed" \
  --input "$dir/adventure.input" --frames "$frames" --digest >"$work/digest.txt"
{
  echo "# The sample adventure's playthrough: the crc32 of every presented frame, as"
  echo "# FIRST-LAST CRC for a run of frames that show the same picture (FRAME CRC for one)."
  echo "# Written by scripts/update-playthrough.sh."
  awk '{ f = $2; c = $4
         if (c == crc) { last = f; next }
         if (crc != "") print (first == last ? first : first "-" last), crc
         first = last = f; crc = c }
       END { if (crc != "") print (first == last ? first : first "-" last), crc }' "$work/digest.txt"
} >"$dir/adventure.digest"
echo "$dir/adventure.digest: $(grep -vc '^#' "$dir/adventure.digest") runs over $frames frames"
