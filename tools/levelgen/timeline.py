#!/usr/bin/env python3
"""When the player meets something new: the first level of every enemy kind, prop, arena, boss
and board size in the main scene's list, and the game time at which the scripted player reaches
it (median over seeds of real headless runs), with the longest gap between two new things.

usage: tools/levelgen/timeline.py [--game build/release/ragmerge] [--seeds 8] [--seconds 3600]
"""
import argparse
import concurrent.futures as futures
import json
import os
import shutil
import statistics
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")


def level_list():
    scene = json.load(open(os.path.join(CONTENT, "scenes/main.json")))
    found = []

    def walk(o):
        if isinstance(o, dict):
            for c in o.get("components", []):
                if c.get("type") == "LevelManager":
                    found.extend(e["LevelTemplate"] for e in c["Levels"])
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)
    walk(scene)
    return found


def elements_of(path):
    """The names a player would notice as new in a level."""
    level = json.load(open(os.path.join(CONTENT, path)))
    out = set()

    def walk(o, in_enemy):
        if not isinstance(o, dict):
            return
        for c in o.get("components", []):
            if c.get("type") == "CharacterSpawner" and in_enemy:
                out.add("fighter " + os.path.basename(c["template"])[:-5])
            if c.get("type") == "BattlefieldArea" and o.get("name") == "PlayerField":
                g = c["gridSize"]
                out.add(f"board {g['x']}x{g['y']}")
            if c.get("type") == "LevelMaster" and c.get("boss"):
                out.add("boss level")
        prefab = o.get("prefab", "")
        if prefab.startswith("prefabs/props/"):
            out.add("prop " + os.path.basename(prefab)[:-5])
        if o.get("name") == "Ground":
            out.add("arena " + os.path.basename(prefab)[:-5])
        for ch in o.get("children", []):
            walk(ch, in_enemy or o.get("name") == "EnemyField")
    walk(level, False)
    return out


def run(game, seed, seconds):
    d = tempfile.mkdtemp(prefix="timeline-")
    subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--seconds", str(seconds),
                    "--data-dir", d], capture_output=True, check=False)
    reached = {}
    for line in open(os.path.join(d, "analytics.jsonl")):
        e = json.loads(line)
        if e["event"] == "level_started":
            reached.setdefault(int(e["level"]), e["game_t"])
    shutil.rmtree(d)
    return reached


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", default=os.path.join(ROOT, "build/release/ragmerge"))
    p.add_argument("--seeds", type=int, default=8)
    p.add_argument("--seconds", type=float, default=3600)
    p.add_argument("--workers", type=int, default=8)
    a = p.parse_args()
    levels = level_list()
    with futures.ThreadPoolExecutor(a.workers) as pool:
        runs = list(pool.map(lambda s: run(a.game, s, a.seconds), range(1, a.seeds + 1)))
    seen = set()
    last_time = 0.0
    worst = (0.0, 0)
    print("| level | reached at (median) | new |")
    print("|---:|---:|---|")
    for n, path in enumerate(levels, start=1):
        times = [r[n] for r in runs if n in r]
        new = sorted(elements_of(path) - seen)
        seen |= set(new)
        if not times or not new:
            continue
        t = statistics.median(times)
        gap = t - last_time
        if n > 1 and gap > worst[0]:
            worst = (gap, n)
        last_time = t
        print(f"| {n} | {t / 60:.1f} min ({len(times)}/{len(runs)} runs) | {', '.join(new)} |")
    print(f"\nlongest gap between new things: {worst[0] / 60:.1f} min, before level {worst[1]}")


if __name__ == "__main__":
    main()
