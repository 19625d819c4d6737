#!/usr/bin/env python3
"""Writes the game's level list and what it stands on, so sixty levels stay consistent:

- the fighter stats along the merge chain (health and damage in the fighter prefabs),
- the enemy variants and bosses (prefabs of their own) and the catalogue's worth of every kind,
- the arena layouts (prefabs/arena/*.json),
- the levels (levels/level_battle_NN.json) and the main scene's level list.

Run it from anywhere; it rewrites the files under content/ and prints a one-line summary per
level. usage: tools/levelgen/levelgen.py [--check] [--calibrate balance.csv]
  --check      fail if a file would change
  --calibrate  nudge each level's strength factor (tools/levelgen/calibration.json) towards its
               first-try win rate target, from a balance report's CSV made on the content as it
               is, then write the content; each measurement is kept in calibration_history.json,
               and a level measured at two strengths is stepped by its own measured slope
"""
import argparse
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
FIGHTERS = "prefabs/fighters/"

# ---------------------------------------------------------------------------------------------
# The merge chain. Each step up multiplies health and damage per second by GROWTH, so one fighter
# of tier t+1 holds about GROWTH^2 the strength of one of tier t: more than the two it is made of.
GROWTH_HEALTH = 2.35
GROWTH_DPS = 2.35
CHAIN = [
    # specifier, weapon shots per second (the weapon prefab's), per-kind corrections of damage
    # and health where the weapon's kind fights better or worse than its numbers (measured in
    # seeded duels: tools/levelgen/duels.py)
    ("thrower_1", 0.5, 1.0, 1.0),
    ("thrower_2", 0.5, 1.0, 1.0),
    ("archer_1", 0.9, 1.4, 1.8),
    ("archer_2", 0.9, 1.4, 1.5),
    ("spearman_1", 0.5, 1.0, 1.45),
    ("spearman_2", 0.5, 1.0, 1.45),
    ("cannoneer_1", 0.4, 1.0, 1.0),
    ("cannoneer_2", 0.4, 1.0, 1.0),
    ("cannoneer_3", 0.4, 1.0, 1.0),
]
BASE_HEALTH = 100
BASE_DPS = 10

# Worth: what killing one pays on level 1, and what each later level adds. Strength grows about
# 5.5 times a tier, the price of the next fighter with the number bought: the worth grows a
# little faster than the strength so a party of higher kinds keeps paying for its growth.
WORTH_BASE = 40
WORTH_GROWTH = 2.6
WORTH_PER_LEVEL = 0.12


def tier_health(t):
    return round(BASE_HEALTH * GROWTH_HEALTH ** (t - 1) * CHAIN[t - 1][3] / 10) * 10


def tier_damage(t):
    _, rate, fix, _ = CHAIN[t - 1]
    return round(BASE_DPS * GROWTH_DPS ** (t - 1) / rate * fix)


def tier_worth(t):
    return round(WORTH_BASE * WORTH_GROWTH ** (t - 1) / 10) * 10


def base_worth(specifier):
    if specifier in VARIANT_WORTH:
        return VARIANT_WORTH[specifier]
    return tier_worth(tier_of(specifier))


def strength(t):
    """Fighting strength of one fighter of (fractional) tier t in tier-1 fighters, for sums."""
    return (GROWTH_HEALTH * GROWTH_DPS) ** ((t - 1) / 2)


# Enemy-only kinds: (file, base file, specifier, health, damage, scale, tier-equivalent).
# A variant's tier-equivalent says what it is worth and how strong the level planner takes it.
VARIANTS = [
    ("thrower_1_trainee", "thrower_1_novice", -1.5),
    ("thrower_1_novice", "thrower_1_recruit", -0.5),
    ("thrower_1_recruit", "thrower_1", -0.5),
    ("cannoneer_1_recruit", "cannoneer_1", 6.5),
    ("archer_1_scout", "archer_1", 2.6),
    ("thrower_2_brute", "thrower_2", 2.7),
    ("spearman_2_guard", "spearman_2", 5.6),
    ("archer_2_marksman", "archer_2", 4.5),
    ("cannoneer_2_gunner", "cannoneer_2", 7.5),
    ("cannoneer_3_veteran", "cannoneer_3", 9.5),
    ("spearman_2_champion", "spearman_2", 6.7),
    ("spearman_1_recruit", "spearman_1", 4.6),
    ("spearman_1_veteran", "spearman_1", 5.5),
    ("cannoneer_1_veteran", "cannoneer_1", 7.4),
    ("cannoneer_2_veteran", "cannoneer_2", 8.4),
    ("cannoneer_3_recruit", "cannoneer_3", 8.6),
    ("cannoneer_3_champion", "cannoneer_3", 9.8),
]
VARIANT_ROOT = {"thrower_1_trainee": 1, "thrower_1_novice": 1, "thrower_1_recruit": 1,
                "cannoneer_1_recruit": 7, "archer_1_scout": 3, "thrower_2_brute": 2,
                "spearman_2_guard": 6, "archer_2_marksman": 4, "cannoneer_2_gunner": 8,
                "cannoneer_3_veteran": 9, "spearman_2_champion": 6, "spearman_1_recruit": 5,
                "spearman_1_veteran": 5, "cannoneer_1_veteran": 7, "cannoneer_2_veteran": 8,
                "cannoneer_3_recruit": 9, "cannoneer_3_champion": 9}
# The weakest kinds pay like the first purchase's kind would: the first levels fund the first buys.
VARIANT_WORTH = {"thrower_1_trainee": 20, "thrower_1_novice": 25, "thrower_1_recruit": 30}
VARIANT_SCALE = {"thrower_1_trainee": 0.8, "thrower_1_novice": 0.8, "thrower_1_recruit": 0.9,
                 "cannoneer_1_recruit": 1.45, "archer_1_scout": 1.1, "thrower_2_brute": 1.3,
                 "spearman_2_guard": 1.45, "archer_2_marksman": 1.3, "cannoneer_2_gunner": 1.55,
                 "cannoneer_3_veteran": 1.75, "spearman_2_champion": 1.6, "spearman_1_recruit": 1.3,
                 "spearman_1_veteran": 1.45, "cannoneer_1_veteran": 1.6, "cannoneer_2_veteran": 1.65,
                 "cannoneer_3_recruit": 1.6, "cannoneer_3_champion": 1.8}

# Bosses: a kind of the chain, bigger, in the boss colours, with a crown, much more health.
BOSSES = [
    # file/specifier, base kind, tier-equivalent, scale
    ("boss_thrower", "thrower_2", 3.6, 1.9),
    ("boss_archer", "archer_2", 5.6, 2.0),
    ("boss_spearman", "spearman_1", 6.6, 2.1),
    ("boss_spearman_2", "spearman_2", 7.6, 2.2),
    ("boss_cannoneer", "cannoneer_2", 8.8, 2.3),
    ("boss_cannoneer_3", "cannoneer_3", 9.9, 2.4),
]
BOSS_HEALTH_SHARE = 0.8  # of the extra strength, how much is health (the rest damage)


BOSS_TIER = {}  # set by the planner: a boss is as strong as its level asks


def tier_of(specifier):
    for i, (s, _, _, _) in enumerate(CHAIN):
        if s == specifier:
            return i + 1
    for s, _, t in VARIANTS:
        if s == specifier:
            return t
    for s, _, t, _ in BOSSES:
        if s == specifier:
            return BOSS_TIER.get(s, t)
    raise KeyError(specifier)


# ---------------------------------------------------------------------------------------------
# Writing files

changed = []


def write_json(rel, data, check):
    path = os.path.join(CONTENT, rel)
    text = json.dumps(data, indent=2) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        changed.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)


def load(rel):
    return json.load(open(os.path.join(CONTENT, rel)))


def stats(check, boss_power):
    for t, (specifier, _, _, _) in enumerate(CHAIN, start=1):
        rel = FIGHTERS + specifier + ".json"
        d = load(rel)
        d["overrides"][".:Health"]["maxHealth"] = tier_health(t)
        weapon = next(c for c in d["children"] if c.get("name") == "Weapon")
        weapon.setdefault("overrides", {}).setdefault(".:WeaponShooter", {})["damage"] = tier_damage(t)
        write_json(rel, d, check)
    for specifier, base, t in VARIANTS:
        rel = FIGHTERS + specifier + ".json"
        d = load(rel) if os.path.exists(os.path.join(CONTENT, rel)) else {
            "name": "".join(p.capitalize() for p in specifier.split("_") if not p.isdigit()),
            "overrides": {".:ActiveRagdollCharacter": {}}}
        d["prefab"] = FIGHTERS + base + ".json"
        top = VARIANT_ROOT[specifier]
        share = strength(t) / strength(top)  # split evenly between health and damage
        d["overrides"][".:ActiveRagdollCharacter"]["specifier"] = specifier
        d["overrides"][".:Health"] = {"maxHealth": round(tier_health(top) * math.sqrt(share))}
        d["overrides"]["Weapon:WeaponShooter"] = {"damage": max(1, round(tier_damage(top) * math.sqrt(share)))}
        s = VARIANT_SCALE[specifier]
        d["transform"] = {"scale": [s, s, s]}
        write_json(rel, d, check)
    for specifier, base, _, scale in BOSSES:
        t = tier_of(specifier)
        bt = tier_of(base)
        extra = strength(t) / strength(bt)
        health = round(tier_health(bt) * extra ** BOSS_HEALTH_SHARE / 10) * 10
        damage = round(tier_damage(bt) * extra ** (1 - BOSS_HEALTH_SHARE))
        d = {
            "prefab": FIGHTERS + base + ".json",
            "name": "Boss" + "".join(p.capitalize() for p in specifier.split("_")[1:]),
            "transform": {"scale": [scale, scale, scale]},
            "overrides": {
                ".:ActiveRagdollCharacter": {"specifier": specifier},
                ".:Health": {"maxHealth": health},
                "Weapon:WeaponShooter": {"damage": damage},
                ".:FighterTint": {
                    "enemyColor": [0.42, 0.16, 0.62, 1],
                    "enemyTrimColor": [1.0, 0.78, 0.16, 1],
                    "playerColor": [0.42, 0.16, 0.62, 1],
                },
                "HealthBar/Back/Badge:SpriteRenderer": {"sprite": "sprites/tier_9.png"},
            },
            "children": [
                {
                    "name": "Crown",
                    "transform": {"scale": [0.22, 0.06, 0.22]},
                    "components": [
                        {"type": "FighterAttachment", "bone": "Head", "localPosition": [0, 0.17, 0]},
                        {"type": "MeshRenderer", "mesh": "cylinder", "color": "#ffd43b"},
                    ],
                    "children": [
                        {
                            "name": "Jewel",
                            "transform": {"position": [0, 0, -0.5], "scale": [0.3, 1.2, 0.1]},
                            "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#e03131"}],
                        }
                    ],
                }
            ],
        }
        write_json(FIGHTERS + specifier + ".json", d, check)


def catalogue(check):
    entries = []
    # Longer keys first: the catalogue takes the first key the specifier contains.
    kinds = [(s, b, t) for s, b, t, _ in BOSSES] + [(s, b, t) for s, b, t in VARIANTS]
    kinds.sort(key=lambda k: -len(k[0]))
    for specifier, _, t in kinds:
        entries.append((specifier, base_worth(specifier)))
    chain = [(specifier, tier_worth(t)) for t, (specifier, _, _, _) in enumerate(CHAIN, start=1)]
    rows = []
    for specifier, w in chain + entries:
        rows.append({"character": FIGHTERS + specifier + ".json", "moneyForKill": w,
                     "moneyForEachLevel": max(1, round(w * WORTH_PER_LEVEL))})
    # Every key that contains another must come before it.
    order = sorted(rows, key=lambda r: -len(r["character"]))
    ladder = [r for r in rows[: len(CHAIN)]]
    others = [r for r in order if r not in ladder]
    write_json("data/characters.json", {"$type": "CharacterListAsset", "characters": others + ladder}, check)


# ---------------------------------------------------------------------------------------------
# Arenas: the ground and what shapes the field. Each is a prefab the level places as "Ground".

def box(name, center, size, color=None, material=None, layer=None, collider=True, shadows=True, rot=None):
    o = {"name": name, "transform": {"position": list(center), "scale": list(size)}}
    if rot is not None:
        o["transform"]["rotation"] = list(rot)
    r = {"type": "MeshRenderer", "mesh": "box"}
    if color:
        r["color"] = color
    if material:
        r["material"] = material
    if not shadows:
        r["castShadows"] = False
    o["components"] = [r]
    if collider:
        o["components"].insert(0, {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.6})
        if layer:
            o["layer"] = layer
    return o


def rim_walls(half_width=3.6, near=-5.6, far=7.6):
    length = far - near
    mid = (far + near) / 2
    return {
        "name": "Rim",
        "layer": "Bounds",
        "children": [
            {"name": "Left", "components": [{"type": "BoxCollider", "center": [-half_width, 1, mid], "size": [1.2, 2, length + 1.2], "friction": 0.4}]},
            {"name": "Right", "components": [{"type": "BoxCollider", "center": [half_width, 1, mid], "size": [1.2, 2, length + 1.2], "friction": 0.4}]},
            {"name": "Near", "components": [{"type": "BoxCollider", "center": [0, 1, near], "size": [2 * half_width + 1.2, 2, 1.2], "friction": 0.4}]},
            {"name": "Far", "components": [{"type": "BoxCollider", "center": [0, 1, far], "size": [2 * half_width + 1.2, 2, 1.2], "friction": 0.4}]},
        ],
    }


def ground_slab(name, z0, z1, material="materials/ground.json"):
    """A slab of walkable ground from z0 to z1 (the whole width), its top at y = 0."""
    mid, length = (z0 + z1) / 2, z1 - z0
    return {
        "name": name,
        "layer": "Ground",
        "transform": {"position": [0, 0, mid]},
        "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, length], "friction": 0.8}],
        "children": [{"name": "Surface", "transform": {"scale": [12, 1, length / 10]},
                      "components": [{"type": "MeshRenderer", "mesh": "plane", "material": material}]}],
    }


def arena_ring():
    """A round stone ring: the corners of the field are walled off, the fight is in a bowl."""
    children = [
        {"name": "Floor", "layer": "Ground",
         "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200], "friction": 0.8}],
         "children": [
             {"name": "Grass", "transform": {"scale": [12, 1, 12]},
              "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/ground_highland.json"}]},
             {"name": "Sand", "transform": {"position": [0, 0.0, 1.0], "scale": [8.6, 0.002, 13.4]},
              "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "materials/board.json", "castShadows": False}]},
         ]},
        rim_walls(),
    ]
    stones = []
    # An ellipse of standing stones around the field; the ones at the corners stand inside the rim.
    cx, cz, rx, rz = 0.0, 1.0, 4.3, 6.7
    count = 22
    for i in range(count):
        a = 2 * math.pi * i / count
        x, z = cx + rx * math.sin(a), cz + rz * math.cos(a)
        yaw = math.degrees(math.atan2(rx * math.cos(a), -rz * math.sin(a)))
        h = 1.0 + 0.35 * ((i * 7) % 3)
        stones.append(box(f"Stone{i}", (round(x, 3), h / 2, round(z, 3)), (1.3, h, 0.55),
                          material="materials/rock.json", layer="Props", rot=(0, round(yaw, 1), 0)))
    children.append({"name": "Stones", "children": stones})
    return {"name": "RingArena", "children": children}


def arena_ravine(bridges=(0.0,), name="RavineArena", ground="materials/ground_autumn.json"):
    """Two plateaus with a ravine between the boards: what falls short drops into it. The
    bridges stand at these x; a fighter off them falls."""
    gap0, gap1 = 0.25, 1.75
    floor_y = -2.6
    children = [
        ground_slab("South", -100, gap0, ground),
        ground_slab("North", gap1, 100, ground),
        {"name": "Ravine", "layer": "Ground", "children": [
            box("Bottom", (0, floor_y - 0.25, 1.0), (40, 0.5, gap1 - gap0 + 0.2), color="#2f2a24"),
            box("Water", (0, floor_y + 1.3, 1.0), (40, 0.05, gap1 - gap0), color="#3a86c8", collider=False, shadows=False),
            box("SouthCliff", (0, floor_y / 2, gap0 - 0.1), (40, -floor_y, 0.2), color="#3b2f25"),
            box("NorthCliff", (0, floor_y / 2, gap1 + 0.1), (40, -floor_y, 0.2), color="#3b2f25"),
            box("SouthLip", (0, -0.02, gap0 - 0.08), (40, 0.06, 0.16), color="#6b4f2a", collider=False, shadows=False),
            box("NorthLip", (0, -0.02, gap1 + 0.08), (40, 0.06, 0.16), color="#6b4f2a", collider=False, shadows=False),
        ]},
        *[{"name": "Bridge" if len(bridges) == 1 else f"Bridge{i}",
           **({"transform": {"position": [x, 0, 0]}} if x else {}), "children": [
            box("PlankL", (-0.45, -0.04, 1.0), (0.35, 0.08, gap1 - gap0 + 0.5), material="materials/wood.json", layer="Ground"),
            box("PlankR", (0.45, -0.04, 1.0), (0.35, 0.08, gap1 - gap0 + 0.5), material="materials/wood.json", layer="Ground"),
            box("RopeL", (-0.7, 0.45, 1.0), (0.04, 0.04, gap1 - gap0 + 0.5), color="#c9a66b", collider=False, shadows=False),
            box("RopeR", (0.7, 0.45, 1.0), (0.04, 0.04, gap1 - gap0 + 0.5), color="#c9a66b", collider=False, shadows=False),
        ]} for i, x in enumerate(bridges)],
        rim_walls(),
    ]
    return {"name": name, "children": children}


def arena_ruins():
    """Broken walls across the middle: straight shots hit the stone, arcing ones go over."""
    walls = []
    for i, (x, w, h) in enumerate([(-2.45, 1.1, 1.15), (-0.55, 0.9, 0.85), (1.35, 1.3, 1.3), (2.85, 0.5, 0.7)]):
        walls.append(box(f"Wall{i}", (x, h / 2, 1.0), (w, h, 0.45), material="materials/rock.json", layer="Props"))
    rubble = [box(f"Rubble{i}", (x, 0.12, z), (0.35, 0.24, 0.3), material="materials/rock.json", collider=False)
              for i, (x, z) in enumerate([(-1.5, 0.5), (0.4, 1.6), (2.2, 0.4), (-3.0, 1.7)])]
    children = [
        {"name": "Floor", "layer": "Ground",
         "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200], "friction": 0.8}],
         "children": [{"name": "Surface", "transform": {"scale": [12, 1, 12]},
                       "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/ground_dusk.json"}]}]},
        {"name": "Ruins", "children": walls + rubble},
        rim_walls(),
    ]
    return {"name": "RuinsArena", "children": children}


# The meadow with a pit between the boards: the ground is four slabs around the hole.
PIT_ARENA = json.loads('{"name": "PitArena", "children": [{"prefab": "prefabs/ground.json", "name": "Ground", "overrides": {"Surface:MeshRenderer": {"material": "materials/ground.json", "enabled": false}, ".:BoxCollider": {"enabled": false}}}, {"name": "GroundAroundPit", "children": [{"name": "South", "layer": "Ground", "transform": {"position": [0.0, 0, -50.1]}, "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 99.8], "friction": 0.8}], "children": [{"name": "Surface", "transform": {"position": [0.0, 0, 20.0], "scale": [12.0, 1, 5.9799999999999995]}, "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/ground.json"}]}]}, {"name": "North", "layer": "Ground", "transform": {"position": [0.0, 0, 50.7]}, "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 98.6], "friction": 0.8}], "children": [{"name": "Surface", "transform": {"position": [0.0, 0, -20.0], "scale": [12.0, 1, 5.859999999999999]}, "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/ground.json"}]}]}, {"name": "West", "layer": "Ground", "transform": {"position": [-50.5, 0, 0.6]}, "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [99, 1, 1.5999999999999999], "friction": 0.8}], "children": [{"name": "Surface", "transform": {"position": [20.0, 0, 0.0], "scale": [5.9, 1, 0.15999999999999998]}, "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/ground.json"}]}]}, {"name": "East", "layer": "Ground", "transform": {"position": [50.5, 0, 0.6]}, "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [99, 1, 1.5999999999999999], "friction": 0.8}], "children": [{"name": "Surface", "transform": {"position": [-20.0, 0, 0.0], "scale": [5.9, 1, 0.15999999999999998]}, "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/ground.json"}]}]}]}, {"prefab": "prefabs/props/pit.json", "name": "Pit", "transform": {"position": [0, 0, 0.6]}}]}')

def arena_pillars():
    """Four stone columns between the boards: a fighter behind one is out of a straight shot."""
    cols = []
    for i, x in enumerate([-2.3, -0.8, 0.8, 2.3]):
        z = 1.0 + (0.35 if i % 2 else -0.35)
        cols.append({"name": f"Pillar{i}", "layer": "Props", "transform": {"position": [x, 0, z]},
                     "components": [{"type": "CapsuleCollider", "center": [0, 1.3, 0], "radius": 0.32, "height": 2.6}],
                     "children": [
                         {"name": "Column", "transform": {"position": [0, 1.3, 0], "scale": [0.64, 1.3, 0.64]},
                          "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "materials/rock.json"}]},
                         {"name": "Cap", "transform": {"position": [0, 2.66, 0], "scale": [0.85, 0.14, 0.85]},
                          "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/rock.json"}]}]})
    return {"name": "PillarsArena", "children": [{"prefab": "prefabs/ground.json", "name": "Meadow"},
                                                 {"name": "Pillars", "children": cols}]}


def prop_spinning_cross():
    bar = load("prefabs/props/spinning_bar.json")
    moving = next(c for c in bar["children"] if c["name"] == "Bar")
    moving["components"].insert(2, {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [0.3, 0.3, 3.6], "friction": 0.5})
    moving["children"].insert(1, {"name": "Cross", "transform": {"position": [0, 0.7, 0], "scale": [0.3, 0.3, 3.6]},
                                  "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#e03131"}]})
    for c in moving["components"]:
        if c["type"] == "BarrierRotateTransition":
            c["_speed"] = 1.6
    bar["name"] = "SpinningCross"
    return bar


def prop_twin_logs():
    return {"name": "TwinLogs", "children": [
        {"prefab": "prefabs/props/swinging_log.json", "name": "Near", "transform": {"position": [0, 0, -0.45]}},
        {"prefab": "prefabs/props/swinging_log.json", "name": "Far", "transform": {"position": [0, 0, 0.45]},
         "overrides": {"Pivot:BarrierSwingTransition": {"_pauseStart": 1.0}}}]}


def prop_twin_bars():
    """Two spinning bars side by side, turning against each other: no lane across is safe."""
    return {"name": "TwinBars", "children": [
        {"prefab": "prefabs/props/spinning_bar.json", "name": "Left", "transform": {"position": [-1.9, 0, 0]}},
        {"prefab": "prefabs/props/spinning_bar.json", "name": "Right", "transform": {"position": [1.9, 0, 0]},
         "overrides": {"Bar:BarrierRotateTransition": {"_direction": "Inverse"}}}]}


def prop_twin_walls():
    """Two sliding walls one behind the other, each closing the lane the other opens."""
    return {"name": "TwinWalls", "children": [
        {"prefab": "prefabs/props/sliding_wall.json", "name": "Near", "transform": {"position": [0, 0, -0.5]}},
        {"prefab": "prefabs/props/sliding_wall.json", "name": "Far", "transform": {"position": [0, 0, 0.5]},
         "overrides": {".:BarrierMoveTransition": {"_startOnLeftSide": True}}}]}


def prop_twin_crosses():
    """Two spinning crosses side by side, turning against each other."""
    return {"name": "TwinCrosses", "children": [
        {"prefab": "prefabs/props/spinning_cross.json", "name": "Left", "transform": {"position": [-1.9, 0, 0]}},
        {"prefab": "prefabs/props/spinning_cross.json", "name": "Right", "transform": {"position": [1.9, 0, 0]},
         "overrides": {"Bar:BarrierRotateTransition": {"_direction": "Inverse"}}}]}


ARENAS = {
    "meadow": "prefabs/ground.json",
    "ring": "prefabs/arena/ring.json",
    "ravine": "prefabs/arena/ravine.json",
    "ruins": "prefabs/arena/ruins.json",
    "pit": "prefabs/arena/pit_meadow.json",
    "pillars": "prefabs/arena/pillars.json",
    "gorge": "prefabs/arena/gorge.json",
}


def arenas(check):
    write_json("prefabs/arena/ring.json", arena_ring(), check)
    write_json("prefabs/arena/ravine.json", arena_ravine(), check)
    # The ravine crossed at its sides only: the middle of the field is a drop.
    write_json("prefabs/arena/gorge.json", arena_ravine((-2.3, 2.3), "GorgeArena", "materials/ground_dusk.json"), check)
    write_json("prefabs/arena/ruins.json", arena_ruins(), check)
    write_json("prefabs/arena/pit_meadow.json", PIT_ARENA, check)
    write_json("prefabs/arena/pillars.json", arena_pillars(), check)
    write_json("prefabs/props/spinning_cross.json", prop_spinning_cross(), check)
    write_json("prefabs/props/twin_logs.json", prop_twin_logs(), check)
    write_json("prefabs/props/twin_bars.json", prop_twin_bars(), check)
    write_json("prefabs/props/twin_walls.json", prop_twin_walls(), check)
    write_json("prefabs/props/twin_crosses.json", prop_twin_crosses(), check)


# ---------------------------------------------------------------------------------------------
# Levels

def board_visual(cols, rows, sx, sz):
    w, d = cols * sx + 0.4, rows * sz + 0.4
    ex, ez = w / 2 + 0.11, d / 2 + 0.11
    wood = "materials/wood.json"

    def edge(name, pos, scale):
        return {"name": name, "transform": {"position": pos, "scale": scale},
                "components": [{"type": "MeshRenderer", "mesh": "box", "material": wood}]}
    edges = [
        edge("Near", [0, 0.08, -ez], [w + 0.44, 0.16, 0.22]),
        edge("Far", [0, 0.08, ez], [w + 0.44, 0.16, 0.22]),
        edge("Left", [-ex, 0.08, 0], [0.22, 0.16, d]),
        edge("Right", [ex, 0.08, 0], [0.22, 0.16, d]),
    ]
    for i, (px, pz) in enumerate([(-ex, -ez), (ex, -ez), (-ex, ez), (ex, ez)]):
        edges.append(edge(f"Post{i}", [round(px, 3), 0.14, round(pz, 3)], [0.34, 0.28, 0.34]))
    for e in edges:
        e["transform"]["position"] = [round(v, 3) for v in e["transform"]["position"]]
        e["transform"]["scale"] = [round(v, 3) for v in e["transform"]["scale"]]
    # The cells drawn on the board as in the 3 x 2 board prefab.
    tiles = load("prefabs/arena/board.json")["components"]
    return {"name": "Board", "transform": {"position": [0, 0.01, 0]}, "components": tiles, "children": [
        {"name": "Floor", "transform": {"scale": [round(w / 10, 3), 1, round(d / 10, 3)]},
         "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "materials/board.json"}]},
        {"name": "Edges", "children": edges}]}


GRIDS = {  # cols, rows, column spacing, row spacing
    6: (3, 2, 1.6, 1.8),
    8: (4, 2, 1.4, 1.8),
    12: (4, 3, 1.4, 1.6),
}


def cell_position(grid, cell):
    cols, rows, sx, sz = GRIDS[grid]
    c, r = cell % cols, cell // cols
    return [round(sx * 0.5 - sx * cols * 0.5 + sx * c, 3), 0, round(sz * rows * 0.5 - sz * 0.5 - sz * r, 3)]


def field(name, grid, z, yaw, markers, extra):
    cols, rows, sx, sz = GRIDS[grid]
    t = {"position": [0, 0, z]}
    if yaw:
        t["rotation"] = [0, yaw, 0]
    comps = [{"type": "BattlefieldArea", "gridSize": {"x": cols, "y": rows}, "cellSize": [sx, 0, sz]},
             {"type": "BattlefieldSlowmo"}] + extra
    children = [{"name": f"Marker{i}", "transform": {"position": cell_position(grid, cell)},
                 "components": [{"type": "CharacterSpawner", "template": FIGHTERS + specifier + ".json"}]}
                for i, (specifier, cell) in enumerate(markers)]
    children.append(board_visual(cols, rows, sx, sz))
    return {"name": name, "transform": t, "components": comps, "children": children}


def place_enemies(specifiers, grid, boss=False):
    """Strongest in the middle of the back rows, the rest filling the front row out from the middle;
    a boss stands in the middle of the front row, where the start screen shows it whole."""
    cols, rows, _, _ = GRIDS[grid]
    order = []
    mid = [(cols - 1) // 2, cols // 2]
    for r in range(rows):
        row = sorted(range(cols), key=lambda c: (abs(c - (cols - 1) / 2), c))
        order += [c + r * cols for c in row]
    specifiers = sorted(specifiers, key=lambda s: -tier_of(s))
    if len(specifiers) > len(order):
        raise ValueError("more enemies than cells")
    # The boss or strongest kind stands behind its escort when there is a row behind.
    if boss:
        specifiers = [s for s in specifiers if s.startswith("boss_")] + [s for s in specifiers if not s.startswith("boss_")]
        cells = order[: len(specifiers)]
    elif len(specifiers) <= cols and rows > 1 and tier_of(specifiers[0]) > tier_of(specifiers[-1]):
        back = [mid[0] + cols]
        cells = back + [c for c in order if c < cols][: len(specifiers) - 1]
    else:
        cells = order[: len(specifiers)]
    return list(zip(specifiers, cells))


def level_json(n, plan):
    pgrid, egrid = plan["player"], plan["enemy"]
    pz = -2.5
    ez = 4.5
    children = [{"prefab": ARENAS[plan["arena"]], "name": "Ground"}]
    props = [q for p in plan.get("props", []) for q in (gate_props(pgrid) if p == "gate" else [p])]
    if props:
        children.append({"name": "Props", "children": props})
    children.append({"name": "SelectMarker", "transform": {"rotation": [90, 0, 0], "scale": [1.4, 1.4, 1.4]},
                     "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "sprites/marker_ring.png",
                                     "color": "#ffeb04", "sortingOrder": 5}]})
    markers = place_enemies(plan["enemies"], egrid, bool(plan.get("boss")))
    children.append({"name": "Battle", "components": [
        {"type": "BattleMaster", "battlefields": ["Battle/PlayerField:BattlefieldArea", "Battle/EnemyField:BattlefieldArea"]}],
        "children": [
            field("PlayerField", pgrid, pz, 0, [], [{"type": "EffectCharacterSpawn", "effectTemplate": "prefabs/effects/spawn_burst.json"}]),
            field("EnemyField", egrid, ez, 180, markers, []),
        ]})
    if plan.get("tutorial"):
        children.append({"prefab": f"prefabs/ui/{plan['tutorial']}.json",
                         "name": "TutorialBuy" if plan["tutorial"] == "tutorial_buy" else "TutorialMerge"})
    master = {"type": "LevelMaster", "battleMaster": "Battle:BattleMaster"}
    if plan.get("boss"):
        master["boss"] = True
    return {"name": f"BattleLevel{n:02d}", "components": [
        master,
        {"type": "BattleMoverSound"},
        {"type": "BattleMover", "selectIndicator": "SelectMarker:SpriteRenderer", "selectIndicatorOffset": [0, 0.02, 0]},
        {"type": "KillFeedback", "killEffect": "prefabs/effects/kill_burst.json"},
        {"type": "EffectCharacterMerge", "effectTemplate": "prefabs/effects/spawn_burst.json"},
    ], "children": children}


def prop(kind, pos, **over):
    o = {"prefab": f"prefabs/props/{kind}.json", "name": "".join(p.capitalize() for p in kind.split("_")),
         "transform": {"position": list(pos)}}
    if over:
        o["overrides"] = over
    return o


SKIES = {"meadow": ["sky_day", "sky_overcast", None], "ring": ["sky_day", "sky_autumn"],
         "ravine": ["sky_autumn", "sky_overcast"], "ruins": ["sky_dusk", "sky_storm"],
         "pit": ["sky_day", "sky_overcast"], "pillars": ["sky_storm", "sky_day"],
         "gorge": ["sky_dusk", "sky_autumn"]}

# The list, written out: one entry per level. Each names its enemies; the planner below only
# checks them against the strength the player is expected to bring.
# Fields: enemies, arena, props, player board cells, enemy board cells, boss, tutorial, note.
T1, T2, A1, A2, S1, S2, C1, C2, C3 = ("thrower_1", "thrower_2", "archer_1", "archer_2", "spearman_1",
                                      "spearman_2", "cannoneer_1", "cannoneer_2", "cannoneer_3")
TR, NV, RC, CR = "thrower_1_trainee", "thrower_1_novice", "thrower_1_recruit", "cannoneer_1_recruit"


def L(style, count=1, kind=None, arena="meadow", props=None, boss=None, tutorial=None, note="", fixed=None,
      include=None):
    """style: solo (the kind alone, topped up with escorts), mix (a strong kind and escorts),
    crowd (count fighters of about equal strength), boss (the boss and count escorts)."""
    return {"style": style, "count": count, "kind": kind, "arena": arena, "props": props or [],
            "boss": boss, "tutorial": tutorial, "note": note, "fixed": fixed, "include": include or []}


SPIN = [prop("spinning_bar", (0, 0, 1.0))]
SLIDE = [prop("sliding_wall", (0, 0, 1.0))]
LOG = [prop("swinging_log", (0, 0, 1.0))]
CROSS = [prop("spinning_cross", (0, 0, 1.0))]
TWIN = [prop("twin_logs", (0, 0, 1.0))]
BARS = [prop("twin_bars", (0, 0, 1.0))]
WALLS = [prop("twin_walls", (0, 0, 1.0))]
CROSSES = [prop("twin_crosses", (0, 0, 1.0))]
GATE = ["gate"]  # a plate on the player's first cell opens the wall in front of the enemy


def gate_props(grid):
    x, _, z = cell_position(grid, 0)
    return [dict(prop("activator_plate", (x, 0, round(-2.5 + z, 3))), name="Plate"),
            dict(prop("sliding_wall", (0, 0, 2.2), **{".:BarrierMoveTransition": {
                "_useActivator": True, "_activator": "Props/Plate:BarrierActivator"}}), name="GatedWall")]

# When each enemy kind first appears (a new element for the player) and may be used after.
UNLOCK = {TR: 1, NV: 3, RC: 1, T1: 4, T2: 5, A1: 8, A2: 14, S1: 17, S2: 25, CR: 27, C1: 33, C2: 42, C3: 52,
          "archer_1_scout": 16, "thrower_2_brute": 24, "spearman_2_guard": 36, "archer_2_marksman": 38,
          "cannoneer_2_gunner": 47, "cannoneer_3_veteran": 55, "spearman_2_champion": 57,
          "spearman_1_recruit": 29, "spearman_1_veteran": 41, "cannoneer_1_veteran": 44,
          "cannoneer_2_veteran": 49, "cannoneer_3_recruit": 54, "cannoneer_3_champion": 58}

LEVELS = [
    # 1-10: the 3 x 2 board; throwers, the first archers, the first crowd, a thrower boss.
    L("fixed", fixed=[TR], tutorial="tutorial_buy", note="buy lesson"),
    L("fixed", fixed=[TR, TR], tutorial="tutorial_merge", note="merge lesson"),
    L("crowd", 2, note="novices"),
    L("solo", kind=T1, arena="ring", note="ring arena"),
    L("solo", kind=T2, props=SPIN, note="spinning bar"),
    L("crowd", 6, note="first crowd"),
    L("mix", 3, arena="ravine", note="ravine arena"),
    L("solo", kind=A1, note="first archer"),
    L("mix", 3, props=SLIDE, arena="ring"),
    L("boss", 1, boss="boss_thrower", note="rock giant"),
    # 11-25: the 4 x 2 board; archers, spearmen, crowds of eight.
    L("mix", 2, note="bigger board, relief"),
    L("mix", 3, arena="ruins", note="ruins arena"),
    L("crowd", 8, note="crowd of eight"),
    L("solo", kind=A2, props=LOG, note="second archer, swinging log"),
    L("mix", 4, arena="ravine"),
    L("mix", 3, arena="ring", include=["archer_1_scout"], note="scouts"),
    L("solo", kind=S1, note="first spearman"),
    L("mix", 4, arena="ruins"),
    L("crowd", 8, props=CROSS, note="crowd, spinning cross"),
    L("boss", 2, boss="boss_archer", note="archer captain"),
    L("mix", 2, note="relief"),
    L("mix", 3, arena="pit", note="pit"),
    L("crowd", 8, arena="ring", note="crowd"),
    L("mix", 3, arena="ruins", include=["thrower_2_brute"], note="brute"),
    L("solo", kind=S2, props=SLIDE, note="second spearman"),
    # 26-60: the 4 x 3 board (the top tier fits); crowds of twelve, cannons, four more bosses.
    L("mix", 3, note="biggest board, relief"),
    L("solo", kind=CR, arena="ring", note="cannon recruit"),
    L("crowd", 10, arena="ravine", note="crowd of ten"),
    L("mix", 3, arena="ruins", props=LOG, include=["spearman_1_recruit"]),
    L("boss", 3, boss="boss_spearman", note="spear warlord"),
    L("mix", 2, arena="pillars", note="relief, pillars arena"),
    L("mix", 3, arena="ruins"),
    L("solo", kind=C1, arena="ravine", note="first cannoneer"),
    L("crowd", 12, note="crowd of twelve"),
    L("mix", 2, arena="pit", props=GATE),
    L("mix", 4, arena="ring", include=["spearman_2_guard"], note="guards"),
    L("crowd", 8, arena="ravine", props=BARS, note="twin bars"),
    L("mix", 3, include=["archer_2_marksman"], note="marksman"),
    L("mix", 6, arena="ruins"),
    L("boss", 3, boss="boss_spearman_2", arena="ring", note="spear king"),
    L("mix", 3, note="relief", include=["spearman_1_veteran"]),
    L("solo", kind=C2, arena="ravine", note="second cannoneer"),
    L("crowd", 12, props=LOG, note="crowd"),
    L("mix", 3, arena="ruins", include=["cannoneer_1_veteran"]),
    L("mix", 6, arena="ring", props=TWIN, note="twin logs"),
    L("mix", 2, props=WALLS, note="twin walls"),
    L("mix", 5, arena="pit", props=GATE, include=["cannoneer_2_gunner"], note="gunner"),
    L("crowd", 10, arena="gorge", note="crowd, gorge arena"),
    L("mix", 4, arena="ring", include=["cannoneer_2_veteran"]),
    L("boss", 3, boss="boss_cannoneer", note="siege master"),
    L("mix", 2, arena="ravine", props=CROSSES, note="relief, twin crosses"),
    L("solo", kind=C3, arena="ruins", note="third cannoneer"),
    L("crowd", 10, props=SLIDE, note="crowd"),
    L("mix", 3, arena="ring", include=["cannoneer_3_recruit"]),
    L("mix", 5, arena="ravine", include=["cannoneer_3_veteran"], note="veteran"),
    L("crowd", 12, arena="ruins", props=LOG),
    L("mix", 2, arena="pillars", include=["spearman_2_champion"], note="champion"),
    L("mix", 4, arena="ring", include=["cannoneer_3_champion"]),
    L("crowd", 10, arena="pit", props=GATE),
    L("boss", 3, boss="boss_cannoneer_3", arena="ruins", note="the last general"),
]

# Difficulty within each ten levels: relief after the boss, a climb, a spike at the boss.
SAW = [0.62, 0.8, 0.88, 0.95, 0.82, 0.92, 1.0, 0.9, 1.05, 1.2]
DIFFICULTY = 0.9     # enemy strength against the strength the player is expected to bring
CALIBRATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calibration.json")


def first_try_target(n):
    """What share of players should win level n at the first try."""
    if n <= 2:
        return 1.0
    if LEVELS[n - 1]["style"] == "boss":
        return 0.55
    if SAW[(n - 1) % 10] < 0.7:
        return 0.88
    return 0.78


def load_calibration():
    if not os.path.exists(CALIBRATION):
        return {}
    return {int(k): v for k, v in json.load(open(CALIBRATION)).items()}


# The first-try rate every level past the lessons must keep, and the margin inside it within
# which a calibration leaves a level alone: the rate swings steeply with strength, and moving a
# level that is fine moves the money, so the party, of every level after it.
BAND = (0.35, 0.99)
SETTLED = (0.42, 0.98)
# Step in log strength per unit of log-odds the rate misses its target by, for a level not yet
# measured at two strengths: the rate moves by about one unit of log-odds for 7 % more or less
# enemy strength (from 35 % to 99 % within about a third more strength).
GAIN = 0.07
MAX_STEP = 0.25  # at most this much log strength per calibration
FEWEST_RUNS = 16
STREAK = 7  # losses in a row on one level beyond which it is made easier


def logit(p):
    return math.log(p / (1 - p))


HISTORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calibration_history.json")


def slope(history, n):
    """Log strength per unit of log-odds of the first-try rate, from the level's last two
    measurements with different factors and rates off the edges; GAIN when there are none."""
    points = [p for p in history.get(n, []) if 0 < p[1] < 1]
    for (f0, r0, _), (f1, r1, _) in zip(points[-2::-1], points[:0:-1]):
        dl, dr = math.log(f1 / f0), logit(r1) - logit(r0)
        if abs(dl) > 0.02 and dl * dr < 0:  # stronger enemies, fewer wins: a usable pair
            return min(0.3, max(0.03, -dl / dr))
    return GAIN


def calibrate(csv_path):
    import csv
    factors = load_calibration()
    history = {int(k): v for k, v in json.load(open(HISTORY)).items()} if os.path.exists(HISTORY) else {}
    for row in csv.DictReader(open(csv_path)):
        n = int(row["level"])
        reached = int(row["runs_reached"])
        # Too few runs got there to tell its rate: a level is judged on at least FEWEST_RUNS.
        if n > len(LEVELS) or n <= 2 or reached < FEWEST_RUNS:
            continue
        rate = float(row["first_try_win_rate"])
        factor = factors.get(n, 1.0)
        history.setdefault(n, []).append([factor, rate, reached])
        # A long losing streak on a level is a wall for some players, whatever its first try.
        if int(row["losses_in_a_row"]) > STREAK and rate < first_try_target(n):
            factors[n] = round(factor * 0.9, 3)
            continue
        if SETTLED[0] <= rate <= SETTLED[1]:
            continue
        # A rate of 0 or 1 on N runs says only that it is beyond 1/(2N) of the edge.
        edge = 1 / (2 * reached)
        miss = logit(min(1 - edge, max(edge, rate))) - logit(first_try_target(n))
        step = math.exp(max(-MAX_STEP, min(MAX_STEP, slope(history, n) * miss)))
        factors[n] = round(min(4.0, max(0.2, factor * step)), 3)
    with open(CALIBRATION, "w") as f:
        json.dump({str(k): factors[k] for k in sorted(factors)}, f, indent=1)
        f.write("\n")
    with open(HISTORY, "w") as f:
        json.dump({str(k): history[k] for k in sorted(history)}, f, indent=None, separators=(",", ":"))
        f.write("\n")


BOSS_SHARE = 0.7     # of a boss level's strength, the boss's own


# ---------------------------------------------------------------------------------------------
# The planner: plays the level list the way the scripted player does (buy whatever is affordable,
# merge every pair, win) to know the strength a player brings to each level, then fills each
# level's line-up to its share of that strength.

def player_power(party):
    return sum(strength(t) for t in party)


def buy_and_merge(money, bought, party, cells):
    while True:
        price = 10 + 128 * bought
        if money >= price and len(party) < cells:
            money -= price
            bought += 1
            party.append(1)
            continue
        merged = False
        for t in sorted(set(party)):
            if party.count(t) >= 2 and t < len(CHAIN):
                party.remove(t)
                party.remove(t)
                party.append(t + 1)
                merged = True
                break
        if not merged:
            return money, bought


def worth(specifier, n):
    w = base_worth(specifier)
    return w + max(1, round(w * WORTH_PER_LEVEL)) * (n - 1)


def unlocked(n):
    kinds = [k for k, at in UNLOCK.items() if at <= n]
    return sorted(kinds, key=tier_of)


def fill(budget, slots, kinds):
    """slots fighters from kinds whose strength adds up to about budget, strongest first."""
    out = []
    left = budget
    for i in range(slots):
        share = left / (slots - i)
        fit = [k for k in kinds if strength(tier_of(k)) <= share * 1.15] or kinds[:1]
        k = fit[-1]
        out.append(k)
        left -= strength(tier_of(k))
    return out


def power_of(lineup):
    return sum(strength(tier_of(k)) for k in lineup)


def refine(lineup, budget, kinds, keep, fewest, most):
    """Brings the line-up's strength close to the budget in small steps: one fighter a kind
    weaker or stronger, or one fighter more or fewer, whichever lands nearest. A whole tier is
    about 5.5 times the strength, too coarse a step for a level of a few fighters. The first
    `keep` fighters (a level's new kind, a solo's kind) stay as they are."""
    ladder = sorted(dict.fromkeys(kinds), key=tier_of)  # ties keep the unlock order: reproducible

    def miss(candidate):
        return abs(math.log(power_of(candidate) / budget))

    lineup = list(lineup)
    for _ in range(64):
        best, best_miss = None, miss(lineup) - 1e-3
        for i in range(keep, len(lineup)):
            at = ladder.index(lineup[i]) if lineup[i] in ladder else None
            for step in (-1, 1):
                if at is not None and 0 <= at + step < len(ladder):
                    c = lineup[:i] + [ladder[at + step]] + lineup[i + 1:]
                    if miss(c) < best_miss:
                        best, best_miss = c, miss(c)
            if len(lineup) > fewest:
                c = lineup[:i] + lineup[i + 1:]
                if miss(c) < best_miss:
                    best, best_miss = c, miss(c)
        if len(lineup) < most:
            for k in ladder:
                c = lineup + [k]
                if miss(c) < best_miss:
                    best, best_miss = c, miss(c)
        if best is None:
            return lineup
        lineup = best
    return lineup


def plan_lineup(n, plan, budget):
    """The line-up, and the boss's own strength on a boss level, refined to the budget."""
    lineup, bp = rough_lineup(n, plan, budget)
    style = plan["style"]
    if style in ("fixed", "boss"):  # a lesson stays as written; a boss's own strength is exact
        return lineup, bp
    keep = len(plan["include"]) + (1 if style == "solo" else 0)
    count = plan["count"]
    fewest, most = {"solo": (1, 3), "mix": (max(1, count - 1), count + 1),
                    "crowd": (max(2, count - 2), min(12, count + 2))}[style]
    return refine(lineup, budget, unlocked(n), keep, max(fewest, keep), most), bp


def rough_lineup(n, plan, budget):
    """The line-up, and the boss's own strength on a boss level. A level's new kind (include)
    always stands in it; the rest of the style fills what it leaves of the budget."""
    include = plan["include"]
    if include:
        rest = dict(plan, include=[], count=max(1, plan["count"] - len(include)))
        left = budget - sum(strength(tier_of(k)) for k in include)
        lineup, bp = rough_lineup(n, rest, max(left, 0.01)) if left > 0.3 * budget else ([], None)
        return include + lineup, bp
    kinds = unlocked(n)
    style = plan["style"]
    if style == "fixed":
        return list(plan["fixed"]), None
    if style == "solo":
        k = plan["kind"]
        rest = budget - strength(tier_of(k))
        escorts = fill(rest, 2, kinds) if rest > 0.35 * budget else []
        escorts = [e for e in escorts if strength(tier_of(e)) <= rest * 1.2]
        return [k] + escorts, None
    if style == "mix":
        top = [k for k in kinds if strength(tier_of(k)) <= budget * 0.6] or kinds[:1]
        first = top[-1]
        return [first] + fill(budget - strength(tier_of(first)), plan["count"] - 1, kinds), None
    if style == "crowd":
        return fill(budget, plan["count"], kinds), None
    if style == "boss":
        boss_power = budget * BOSS_SHARE
        return [plan["boss"]] + fill(budget - boss_power, plan["count"], kinds), boss_power
    raise ValueError(style)


def plan_levels():
    money, bought, party = 20, 0, []
    boss_power = {}
    factors = load_calibration()
    for n, plan in enumerate(LEVELS, start=1):
        cells = player_cells(n)
        money, bought = buy_and_merge(money, bought, party, cells)
        power = player_power(party)
        budget = power * SAW[(n - 1) % 10] * DIFFICULTY * factors.get(n, 1.0)
        lineup, bp = plan_lineup(n, plan, budget)
        if bp is not None:
            boss_power[plan["boss"]] = bp
            BOSS_TIER[plan["boss"]] = 1 + math.log(bp) / math.log(strength(2))
        plan["enemies"] = lineup
        plan["expected"] = power
        plan["bought"] = bought
        # A first-try win: the hits pay half the worth, the fallen the whole.
        money += round(1.5 * sum(worth(s, n) for s in lineup))
    return boss_power


RANDOM_FROM = 50  # the re-pick draws from the last ten levels: the hardest, on the biggest board


def player_cells(n):
    return 6 if n <= 10 else 8 if n <= 25 else 12


def enemy_cells(count, n):
    return 6 if count <= 6 else 8 if count <= 8 else 12


def scene(check):
    rel = "scenes/main.json"
    path = os.path.join(CONTENT, rel)
    text = open(path).read()
    entries = []
    for n, plan in enumerate(LEVELS, start=1):
        sky = plan["sky"]
        e = f'{{"LevelTemplate": "levels/level_battle_{n:02d}.json"'
        if sky:
            e += f', "SkyboxMaterial": "materials/{sky}.json"'
        entries.append("            " + e + "}")
    block = ",\n".join(entries)
    new = re.sub(r'("startRandomFrom": )\d+(,\s*"Levels": \[\n)(.*?)(\n\s*\])',
                 lambda m: m.group(1) + str(RANDOM_FROM) + m.group(2) + block + m.group(4), text, count=1, flags=re.S)
    if new != text:
        changed.append(rel)
        if not check:
            open(path, "w").write(new)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--check", action="store_true")
    p.add_argument("--calibrate")
    a = p.parse_args()
    if a.calibrate:
        calibrate(a.calibrate)
    assert len(LEVELS) >= 60
    boss_power = plan_levels()
    stats(a.check, boss_power)
    catalogue(a.check)
    arenas(a.check)
    sky_turn = {}
    for n, plan in enumerate(LEVELS, start=1):
        plan["player"] = player_cells(n)
        count = len(plan["enemies"])
        plan["enemy"] = enemy_cells(count, n)
        skies = SKIES[plan["arena"]]
        i = sky_turn.get(plan["arena"], 0)
        sky_turn[plan["arena"]] = i + 1
        plan["sky"] = skies[i % len(skies)] if n > 2 else None
        write_json(f"levels/level_battle_{n:02d}.json", level_json(n, plan), a.check)
        power = sum(strength(tier_of(s)) for s in plan["enemies"]) if not plan["boss"] else \
            boss_power[plan["boss"]] + sum(strength(tier_of(s)) for s in plan["enemies"][1:])
        print(f"{n:2d} {plan['arena']:6s} P{plan['player']:2d} E{plan['enemy']:2d} n{count:2d} "
              f"bought {plan['bought']:3d} player {plan['expected']:7.1f} enemy {power:7.1f} "
              f"{'BOSS ' if plan['boss'] else ''}{plan['note']}: {' '.join(plan['enemies'])}")
    scene(a.check)
    if a.check and changed:
        print("would change: " + ", ".join(changed), file=sys.stderr)
        sys.exit(1)
    print(f"{len(changed)} files written" if not a.check else "up to date")


if __name__ == "__main__":
    main()
