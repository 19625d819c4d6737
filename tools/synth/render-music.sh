#!/bin/sh
# Composes the music and renders it into content/sounds/music*.ogg with a General MIDI sound
# font. Needs fluidsynth and fluid-soundfont-gm (not needed to build or play the game):
#   sudo apt-get install fluidsynth fluid-soundfont-gm
#   cmake --build build/release --target ragmerge_compose && tools/synth/render-music.sh build/release
set -eu
build=${1:-build/release}
repo=$(cd "$(dirname "$0")/../.." && pwd)
font=${SOUND_FONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/ragmerge_compose" "$work"
for midi in "$work"/*.mid; do
    name=$(basename "$midi" .mid)
    fluidsynth -q -ni -g 0.7 -r 22050 -F "$work/$name.wav" "$font" "$midi" >/dev/null
    "$build/ragmerge_compose" --encode "$work/$name.wav" "$repo/content/sounds/$name.ogg"
done
