#!/usr/bin/env bash
# Fails when a file outside platform/ includes an SDL, FluidSynth, mpg123,
# FFmpeg or FreeType header.
set -u
root=${1:-.}
hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|fluidsynth|mpg123|libav|libsw|ft2build|freetype)' \
  "$root"/media "$root"/data "$root"/shell "$root"/world "$root"/battlers "$root"/scenes "$root"/resources \
  "$root"/tools "$root"/programs "$root"/bench "$root"/tests 2>/dev/null | grep -v check-layering.sh)
if [ -n "$hits" ]; then
  echo "outside-library headers included outside platform/:"
  echo "$hits"
  exit 1
fi
echo "layering ok"
