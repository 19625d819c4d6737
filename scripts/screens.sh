#!/bin/sh
# Redraws the screenshots in docs/screens from seeded headless runs of the scripted player on a
# fresh save: each picture is one moment of one run (seed, game seconds), so the set is the same
# on every machine with the same content.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target ragmerge >/dev/null
out=docs/screens
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name seed seconds size
while read -r name seed seconds size; do
    [ -z "$name" ] && continue
    rm -rf "$tmp/data"
    build/release/ragmerge --headless --autoplay --seed "$seed" --seconds "$seconds" \
        --size "$size" --data-dir "$tmp/data" --screenshot "$out/$name.png" >/dev/null
    echo "screens: $out/$name.png (seed $seed, ${seconds} s)"
done <<'LIST'
SCREENS_LIST
LIST
