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
start 7 1.5 540x960
battle 7 6 540x960
victory 7 9.9 540x960
hits 7 20 540x960
defeat 7 42.9 540x960
merge 7 75.3 540x960
autumn 7 80 540x960
dusk 7 94 540x960
props 7 170 540x960
LIST
