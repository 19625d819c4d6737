#!/bin/sh
# Installs what is missing, builds the optimised preset and runs the game: in a window when
# there is a display, otherwise headless with the scripted player. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset release
cmake --build --preset release -j "$jobs" --target ragmerge
if [ $# -gt 0 ]; then
    exec build/release/ragmerge "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/ragmerge
else
    exec build/release/ragmerge --headless --autoplay --seconds 120
fi
