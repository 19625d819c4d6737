#!/bin/sh
# Frame time of the game in a window under Xvfb, 540x960, with the 20 v 20 level fought in the
# main scene: a copy of the content whose first level is levels/bench_battle_20v20.json and
# whose merge recipes leave out its kinds, so that the scripted player starts the battle at once instead
# of merging the authored fighters away. The frame time is the difference of two runs' wall
# times divided by their difference in frames (startup and level placement cancel out).
#
#   bench/scripts/window-frame-time.sh BINARY [CORES] [FRAMES_SHORT] [FRAMES_LONG]
#
# CORES (default 12,13) is passed to taskset; the software renderer uses those cores.
set -eu
binary=$1
cores=${2:-12,13}
short=${3:-60}
long=${4:-200}
src=$(cd "$(dirname "$0")/../.." && pwd)/content
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/content"
sed -i '0,/"levels\/level_battle_01.json"/s//"levels\/bench_battle_20v20.json"/' \
    "$work/content/scenes/main.json"
# An empty recipe list is bad content: keep the recipes of kinds the 20 v 20 level has none of.
python3 - "$work/content/data/recipes.json" "$work/content/levels/bench_battle_20v20.json" <<'PY'
import json, sys
path, level = sys.argv[1], open(sys.argv[2]).read()
data = json.load(open(path))
data["recipes"] = [r for r in data["recipes"] if r["need"].removesuffix(".json") not in level]
if not data["recipes"]:
    sys.exit("every recipe applies to the 20 v 20 level")
json.dump(data, open(path, "w"))
PY
run() {
    start=$(date +%s.%N)
    xvfb-run -a -s "-screen 0 540x960x24" taskset -c "$cores" "$binary" --content "$work/content" \
        --size 540x960 --autoplay --seed 3 --frames "$1" --screenshot "$work/shot-$1.png" \
        --data-dir "$work/data-$1" > "$work/out-$1.txt" 2>&1
    end=$(date +%s.%N)
    echo "$start $end" | awk '{printf "%.3f", $2 - $1}'
}
a=$(run "$short")
b=$(run "$long")
grep -h "frame time" "$work/out-$long.txt" || true
grep -h "started" "$work/out-$long.txt" | sed 's/^/  /'
echo "$a $b $short $long" | awk '{printf "wall %s s for %d frames, %s s for %d frames: %.1f ms per frame\n", $1, $3, $2, $4, ($2 - $1) * 1000 / ($4 - $3)}'
cp "$work/shot-$long.png" "${SHOT:-/dev/null}" 2>/dev/null || true
