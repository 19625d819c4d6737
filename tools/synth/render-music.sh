#!/bin/sh
# Composes the music and renders it into content/sounds/music*.ogg with a General MIDI sound
# font. Needs fluidsynth and fluid-soundfont-gm (not needed to build or play the game):
#   sudo apt-get install fluidsynth fluid-soundfont-gm
#   cmake --build build/release --target ragmerge_compose && tools/synth/render-music.sh build/release
set -eu
build=${1:-build/release}
repo=$(cd "$(dirname "$0")/../.." && pwd)
font=${SOUND_FONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
if [ ! -x "$build/ragmerge_compose" ]; then
    echo "render-music: no $build/ragmerge_compose; build the ragmerge_compose target first" >&2
    exit 2
fi
for tool in fluidsynth; do
    command -v "$tool" >/dev/null || { echo "render-music: $tool is not installed" >&2; exit 2; }
done
if [ ! -f "$font" ]; then
    echo "render-music: no sound font at $font (set SOUND_FONT)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/ragmerge_compose" "$work"
for midi in "$work"/*.mid; do
    name=$(basename "$midi" .mid)
    fluidsynth -q -ni -g 0.7 -r 22050 -F "$work/$name.wav" "$font" "$midi" >/dev/null
    "$build/ragmerge_compose" --encode "$work/$name.wav" "$repo/content/sounds/$name.ogg"
done
