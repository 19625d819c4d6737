#!/bin/sh
# The fault harnesses in their short form, run by scripts/test.sh after the tests: a seeded
# autoplay run of the sanitizer build, crash-kills of it with the saved state checked after each,
# and the fuzz targets for a bounded time. Needs the dev build (cmake --preset dev).
#   scripts/harness.sh [KILLS] [FUZZ_SECONDS_PER_TARGET]
set -eu
kills="${1:-100}"
fuzz_seconds="${2:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
work="$(mktemp -d "${TMPDIR:-/tmp}/ragmerge-harness-XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "harness: seeded autoplay of the sanitizer build"
build/dev/ragmerge --headless --autoplay --seed 7 --seconds 120 --data-dir "$work/autoplay"

echo "harness: $kills crash-kills of the sanitizer build"
scripts/crash-kill.sh build/dev "$kills" 1800 10

echo "harness: fuzz targets, $fuzz_seconds s each"
scripts/fuzz.sh "$fuzz_seconds" "$work/fuzz"
