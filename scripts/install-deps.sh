#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need;
# with the word "play", only those that building and playing need.
# As root it runs apt-get; otherwise it names what is missing.
set -eu
PLAY_PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev zlib1g-dev libfreetype-dev xfonts-shinonome
libfluidsynth-dev timgm6mb-soundfont libmpg123-dev libavformat-dev libavcodec-dev libswscale-dev
libswresample-dev libavutil-dev"
TEST_PKGS="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool openbox clang libclang-rt-14-dev libx11-dev"
if [ "${1:-}" = play ]; then
  PKGS="$PLAY_PKGS"
else
  PKGS="$PLAY_PKGS $TEST_PKGS"
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq $missing
else
  echo "Missing packages:$missing"
  echo "Install them with: sudo apt-get install$missing"
  exit 1
fi
