#!/bin/sh
# Kills a scripted game at random moments and checks what it left on disk.
#   scripts/crash-kill.sh BUILD_DIR KILLS [MAX_DELAY_SECONDS] [VERIFY_EVERY]
# Each round starts the autoplaying game on one data directory (a fresh one every fifth round),
# SIGKILLs it after a random delay of up to MAX_DELAY_SECONDS, then checks the store's integrity
# and the game's invariants (ragmerge_savecheck). Every VERIFY_EVERY rounds the next start runs
# 60 s of game time to the end and must exit 0 having started a battle. Exits 1 on any failure.
set -u
build="$1"
kills="$2"
max_delay="${3:-0.8}"
verify_every="${4:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/ragmerge"
check="$build/ragmerge_savecheck"
scene="$root/content/scenes/main.json"
work="$(mktemp -d "${TMPDIR:-/tmp}/ragmerge-crashkill-XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"

integrity=0
invariants=0
stuck=0
i=0
# A seeded generator keeps a failing round reproducible: CRASH_KILL_SEED picks the sequence.
awk -v n="$kills" -v m="$max_delay" -v s="${CRASH_KILL_SEED:-1}" \
    'BEGIN { srand(s); for (k = 0; k < n; ++k) printf "%.3f\n", rand() * m }' >"$work/delays"
while read -r delay; do
    i=$((i + 1))
    if [ $((i % 5)) -eq 1 ]; then
        rm -rf "$data"
    fi
    seed=$((${CRASH_KILL_SEED:-1} * 100000 + i))
    "$game" --headless --autoplay --seed "$seed" --seconds 100000 --data-dir "$data" \
        >"$work/run.log" 2>&1 &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    "$check" "$data" "$scene" 2>"$work/check.log"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "round $i (delay $delay s): $(cat "$work/check.log")"
        case "$status" in
            1) integrity=$((integrity + 1)) ;;
            *) invariants=$((invariants + 1)) ;;
        esac
        cp -r "$data" "$work/../ragmerge-crashkill-failed-$i" 2>/dev/null
    fi
    if [ $((i % verify_every)) -eq 0 ]; then
        if ! "$game" --headless --autoplay --seed "$seed" --seconds 60 --data-dir "$data" \
            >"$work/verify.log" 2>&1 ||
            ! grep -Eq "(^|[^0-9])[1-9][0-9]* battles? started" "$work/verify.log"; then
            stuck=$((stuck + 1))
            echo "round $i: the next start did not reach a battle in 60 s of game time:"
            tail -n 3 "$work/verify.log"
        fi
    fi
done <"$work/delays"

echo "crash-kill: $i kills, $integrity integrity failures, $invariants invariant violations," \
    "$stuck stuck restarts"
[ "$integrity" -eq 0 ] && [ "$invariants" -eq 0 ] && [ "$stuck" -eq 0 ]
