#!/bin/sh
# Kills a scripted game at its commit moments and compares what it left on disk with what an
# uninterrupted run of the same start committed.
#   scripts/crash-kill.sh BUILD_DIR KILLS [FRAMES] [VERIFY_EVERY]
# Each round plays FRAMES frames (default 1800) of the autoplaying game on one data directory (a
# fresh one every fifth round), first uninterrupted on a copy, logging every committed state
# (RAGMERGE_COMMIT_LOG), then again on the directory itself, killed with SIGKILL at one of those
# commits: alternately from inside at a stage of the commit (RAGMERGE_KILL_AT: transaction begun,
# changes written, committed) and from outside at the moment the uninterrupted run committed it,
# a few milliseconds either side. The store left must pass SQLite's integrity check and the
# game's invariants, and be the start state or a state the uninterrupted run committed
# (ragmerge_savecheck), and the killed run's own commits must be the same states in the same
# order. Every VERIFY_EVERY rounds the next start runs 60 s of game time to the end and must exit
# 0 having started a battle. CRASH_KILL_SEED picks the sequence. Exits 1 on any failure.
set -u
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR KILLS [FRAMES] [VERIFY_EVERY]" >&2
    exit 2
fi
build="$1"
kills="$2"
frames="${3:-1800}"
verify_every="${4:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/ragmerge"
check="$build/ragmerge_savecheck"
scene="$root/content/scenes/main.json"
work="$(mktemp -d "${TMPDIR:-/tmp}/ragmerge-crashkill-XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"
base="${CRASH_KILL_SEED:-1}"

integrity=0
invariants=0
unknown=0
diverged=0
stuck=0
aimed_inside=0
aimed_outside=0
# One line a round: a random pick of the commit to aim at, and a jitter in milliseconds.
awk -v n="$kills" -v s="$base" \
    'BEGIN { srand(s); for (k = 0; k < n; ++k) printf "%d %d\n", int(rand() * 1e6), int(rand() * 9) - 4 }' \
    >"$work/picks"
now_ms() { date +%s%3N; }
i=0
while read -r pick jitter; do
    i=$((i + 1))
    if [ $((i % 5)) -eq 1 ]; then
        rm -rf "$data"
    fi
    mkdir -p "$data"
    rm -rf "$work/start" "$work/ref" "$work/ref.log" "$work/killed.log"
    cp -a "$data" "$work/start"
    cp -a "$data" "$work/ref"
    seed=$((base * 100000 + i))
    started=$(now_ms)
    if ! RAGMERGE_COMMIT_LOG="$work/ref.log" "$game" --headless --autoplay --seed "$seed" \
        --frames "$frames" --data-dir "$work/ref" >"$work/run.log" 2>&1; then
        echo "round $i: the uninterrupted run failed:"
        tail -n 3 "$work/run.log"
        stuck=$((stuck + 1))
        continue
    fi
    touch "$work/ref.log"
    { "$check" --fingerprint "$work/start"; awk '{ print $3 }' "$work/ref.log"; } >"$work/states"
    commits=$(wc -l <"$work/ref.log")
    [ "$commits" -gt 0 ] || commits=1
    k=$((pick % commits + 1))
    if [ $((i % 2)) -eq 1 ]; then
        stage=$(echo "begun written committed" | cut -d' ' -f$((pick % 3 + 1)))
        RAGMERGE_COMMIT_LOG="$work/killed.log" RAGMERGE_KILL_AT="$k:$stage" "$game" \
            --headless --autoplay --seed "$seed" --frames "$frames" --data-dir "$data" \
            >"$work/run.log" 2>&1
        aim="commit $k, $stage"
        aimed_inside=$((aimed_inside + 1))
    else
        at=$(awk -v k="$k" 'NR == k { print $2 }' "$work/ref.log")
        delay=$(awk -v a="${at:-$started}" -v s="$started" -v j="$jitter" \
            'BEGIN { d = (a - s + j) / 1000; printf "%.3f", d < 0 ? 0 : d }')
        RAGMERGE_COMMIT_LOG="$work/killed.log" "$game" --headless --autoplay --seed "$seed" \
            --frames "$frames" --data-dir "$data" >"$work/run.log" 2>&1 &
        pid=$!
        sleep "$delay"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        aim="commit $k at ${delay}s"
        aimed_outside=$((aimed_outside + 1))
    fi
    "$check" "$data" "$scene" "$work/states" 2>"$work/check.log"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "round $i ($aim): $(cat "$work/check.log")"
        case "$status" in
            1) integrity=$((integrity + 1)) ;;
            4) unknown=$((unknown + 1)) ;;
            *) invariants=$((invariants + 1)) ;;
        esac
        cp -r "$data" "$work/../ragmerge-crashkill-failed-$i" 2>/dev/null
    fi
    touch "$work/killed.log"
    if ! awk 'NR == FNR { ref[FNR] = $3; next } $3 != ref[FNR] { bad = 1 } END { exit bad }' \
        "$work/ref.log" "$work/killed.log"; then
        diverged=$((diverged + 1))
        echo "round $i ($aim): the killed run committed other states than the uninterrupted one"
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
done <"$work/picks"

echo "crash-kill: $i kills ($aimed_inside inside a commit, $aimed_outside from outside at one)," \
    "$integrity integrity failures, $invariants invariant violations, $unknown states never" \
    "committed, $diverged diverged runs, $stuck stuck restarts"
[ "$integrity" -eq 0 ] && [ "$invariants" -eq 0 ] && [ "$unknown" -eq 0 ] &&
    [ "$diverged" -eq 0 ] && [ "$stuck" -eq 0 ]
