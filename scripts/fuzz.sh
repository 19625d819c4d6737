#!/bin/sh
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a bounded time.
#   scripts/fuzz.sh SECONDS_PER_TARGET [WORK_DIR]
# Seeds: every JSON file of content/ and tests/data for the content loader (layers.json and the
# main scene among them: each input is tried as an asset or prefab, as a scene and as the layer
# table), the saved stores of tests/data/saves for the saved-state reader. The corpus grows in WORK_DIR (a temporary folder
# by default); crashes are kept there and fail the run. Prints each target's last statistics.
set -eu
seconds="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# At most four compile jobs: the machine is shared.
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -le 4 ] || jobs=4
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null
work="${2:-$(mktemp -d "${TMPDIR:-/tmp}/ragmerge-fuzz-XXXXXX")}"
mkdir -p "$work/content" "$work/saves" "$work/seeds-content" "$work/crashes"
find content tests/data -name '*.json' -size -64k | while read -r f; do
    cp "$f" "$work/seeds-content/$(echo "$f" | tr '/' '_')"
done
failed=0
run() {
    name="$1"
    shift
    if ! "build/fuzz/ragmerge_fuzz_$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/crashes/$name-" \
        "$@" >"$work/$name.log" 2>&1; then
        failed=1
        echo "fuzz: $name found a crash (inputs in $work/crashes):"
        grep -E "ERROR|SUMMARY|Test unit written" "$work/$name.log" | head -n 5
    fi
    echo "fuzz: $name: $(grep -E '^#[0-9]+' "$work/$name.log" | tail -n 1)"
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$name.log" |
        sed "s/^/fuzz: $name: /"
}
run content "$work/content" "$work/seeds-content"
# Each input is a fresh store with durable commits: a memory-backed folder keeps fsync cheap.
if [ -d /dev/shm ]; then export TMPDIR=/dev/shm; fi
run saves "$work/saves" tests/data/saves
exit "$failed"
