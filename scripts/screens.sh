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

# name seed seconds size [more options]
while read -r name seed seconds size more; do
    [ -z "$name" ] && continue
    rm -rf "$tmp/data"
    # shellcheck disable=SC2086 # more options split on purpose
    build/release/ragmerge --headless --autoplay --seed "$seed" --seconds "$seconds" \
        --size "$size" --data-dir "$tmp/data" --screenshot "$out/$name.png" $more >/dev/null
    echo "screens: $out/$name.png (seed $seed, ${seconds} s)"
done <<'LIST'
start 7 1.0 540x960
lesson 7 10.0 540x960
merge 7 10.8 540x960
battle 7 4.0 540x960
victory 7 7.0 540x960
hits 7 26.5 540x960
defeat 7 150 540x960
pause 7 36 540x960 --pause-at 34
ravine 7 110 540x960
ruins 7 390 540x960
props 7 65 540x960
LIST
