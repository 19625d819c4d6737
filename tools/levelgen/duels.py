#!/usr/bin/env python3
"""Seeded duels along the merge chain: one fighter of tier t+1 against the two of tier t it is
made from, played by the game itself (headless, scripted player) on a one-level copy of the
content. Each run replays the duel level until its time is up; every battle counts.

usage: tools/levelgen/duels.py [--game build/release/ragmerge] [--seeds 16] [--seconds 240]
                               [--workers 8] [--tiers 1-8]
"""
import argparse
import concurrent.futures as futures
import json
import os
import shutil
import sqlite3
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")


def chain():
    recipes = json.load(open(os.path.join(CONTENT, "data/recipes.json")))["recipes"]
    kinds = [recipes[0]["need"]] + [r["result"] for r in recipes]
    return kinds


def specifier(prefab):
    return json.load(open(os.path.join(CONTENT, prefab)))["overrides"][".:ActiveRagdollCharacter"]["specifier"]


def duel_level(enemy_prefabs, enemy_cells):
    base = json.load(open(os.path.join(CONTENT, "levels/level_battle_05.json")))
    battle = next(c for c in base["children"] if c["name"] == "Battle")
    enemy = next(c for c in battle["children"] if c["name"] == "EnemyField")
    board = [c for c in enemy["children"] if c.get("name") == "Board"]
    markers = []
    for i, (prefab, cell) in enumerate(zip(enemy_prefabs, enemy_cells)):
        x = -1.6 + 1.6 * (cell % 3)
        z = 0.9 - 1.8 * (cell // 3)
        markers.append({"name": f"Marker{i}", "transform": {"position": [x, 0, z]},
                        "components": [{"type": "CharacterSpawner", "template": prefab}]})
    enemy["children"] = markers + board
    return base


def make_content(workdir, level):
    # A real copy: the game refuses content reached through symbolic links.
    shutil.copytree(CONTENT, workdir, ignore=shutil.ignore_patterns("levels", "scenes"))
    with open(os.path.join(workdir, "data/recipes.json"), "w") as f:
        json.dump({"$type": "RecipeListAsset", "recipes": []}, f)
    os.makedirs(os.path.join(workdir, "levels"))
    with open(os.path.join(workdir, "levels/duel.json"), "w") as f:
        json.dump(level, f)
    shutil.copytree(os.path.join(CONTENT, "scenes"), os.path.join(workdir, "scenes"))
    path = os.path.join(workdir, "scenes/main.json")
    text = open(path).read()
    scene = json.loads(text)

    def walk(o):
        if isinstance(o, dict):
            for c in o.get("components", []):
                if c.get("type") == "LevelManager":
                    c["Levels"] = [{"LevelTemplate": "levels/duel.json"}]
                    c["startRandomFrom"] = 0
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)
    walk(scene)
    with open(path, "w") as f:
        json.dump(scene, f)


def save(datadir, party):
    os.makedirs(datadir, exist_ok=True)
    db = sqlite3.connect(os.path.join(datadir, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")
    db.execute("PRAGMA user_version=1")
    rows = [("PartyStruct", 3, party), ("UnitBuyCount", 1, 100000), ("MoneyCount", 1, 1),
            ("CurrentLevelCount", 1, 40), ("LastLevelIndex", 1, 0)]
    db.executemany("INSERT OR REPLACE INTO prefs VALUES(?,?,?)", rows)
    db.commit()
    db.close()


def run(game, content, party, seed, seconds):
    d = tempfile.mkdtemp(prefix="duel-")
    save(d, party)
    subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--seconds", str(seconds),
                    "--content", content, "--data-dir", d], capture_output=True, check=False)
    wins = losses = 0
    lengths = []
    start = None
    for line in open(os.path.join(d, "analytics.jsonl")):
        e = json.loads(line)
        if e["event"] == "level_started":
            start = e["game_t"]
        elif e["event"] in ("level_completed", "level_failed") and start is not None:
            wins += e["event"] == "level_completed"
            losses += e["event"] == "level_failed"
            lengths.append(e["game_t"] - start)
            start = None
    shutil.rmtree(d)
    return wins, losses, lengths


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", default=os.path.join(ROOT, "build/release/ragmerge"))
    p.add_argument("--seeds", type=int, default=16)
    p.add_argument("--seconds", type=float, default=240)
    p.add_argument("--workers", type=int, default=8)
    p.add_argument("--tiers", default="1-8")
    a = p.parse_args()
    lo, hi = (int(x) for x in a.tiers.split("-"))
    kinds = chain()
    tmp = tempfile.mkdtemp(prefix="duels-")
    jobs = {}
    with futures.ThreadPoolExecutor(a.workers) as pool:
        for t in range(lo, hi + 1):
            low, high = kinds[t - 1], kinds[t]
            ls, hs = specifier(low), specifier(high)
            # The merged fighter on the player's side, then on the enemy's: no side advantage.
            a_dir = os.path.join(tmp, f"t{t}a")
            make_content(a_dir, duel_level([low, low], [0, 2]))
            b_dir = os.path.join(tmp, f"t{t}b")
            make_content(b_dir, duel_level([high], [1]))
            for s in range(1, a.seeds + 1):
                jobs[pool.submit(run, a.game, a_dir, f"1.{hs},", s, a.seconds)] = (t, "player")
                jobs[pool.submit(run, a.game, b_dir, f"0.{ls},2.{ls},", s, a.seconds)] = (t, "enemy")
        results = {}
        for job in futures.as_completed(jobs):
            t, side = jobs[job]
            w, l, lengths = job.result()
            r = results.setdefault(t, {"won": 0, "played": 0, "lengths": []})
            merged_wins = w if side == "player" else l
            r["won"] += merged_wins
            r["played"] += w + l
            r["lengths"] += lengths
    shutil.rmtree(tmp)
    print("| tier t | t+1 kind | vs 2 × | duels | merged wins | median s |")
    print("|---|---|---|---|---|---|")
    for t in sorted(results):
        r = results[t]
        ls = sorted(r["lengths"]) or [0]
        pct = 100.0 * r["won"] / r["played"] if r["played"] else 0
        print(f"| {t} | {specifier(kinds[t])} | {specifier(kinds[t-1])} | {r['played']} | {pct:.0f} % | {ls[len(ls)//2]:.1f} |")


if __name__ == "__main__":
    main()
