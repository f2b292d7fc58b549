#!/usr/bin/env python3
"""Writes the content tables under content/default/data/ from the small plans below:
enemyInfo, heroInfo, towerInfo, mapInfo, proInfo and cityMapInfo (XML property lists, root
arrays of dictionaries found by "tag"), barrierInfo (a dictionary keyed by barrier kind) and
victory_chest_reward.json (the victory boxes' honour and weight tables). Run it by hand after
changing a plan; the outputs are committed. Integers are written as <integer>, fractions as
<real>, ids compared as text as <integer> as well.

Usage: gen_data_tables.py [content dir]   (default: the repository's content/)
"""
import json
import os
import sys
from xml.sax.saxutils import escape

# ---- plans ----

# Enemy kinds 0..16: (hp, movespeed px/s, deathgold, defence). 7 is stealthy, 14 flies.
ENEMIES = [
    (120, 40, 8, 0), (200, 36, 10, 5), (90, 70, 7, 0), (400, 30, 16, 20), (260, 45, 12, 10),
    (180, 55, 11, 0), (700, 26, 25, 40), (150, 50, 14, 0), (320, 42, 15, 15), (500, 34, 20, 30),
    (240, 60, 13, 5), (900, 24, 30, 50), (360, 48, 18, 10), (1200, 22, 40, 60), (220, 65, 16, 0),
    (1600, 20, 55, 80), (5000, 18, 200, 100),
]

# Far-attacking heroes.
FAR_HEROES = {7, 22, 23, 24}

# Tower kinds 0..7: (attack, attackspeed, attackrange, cost). The arrow tower stays cheap.
TOWERS = [
    (12, 1.2, 160, 70), (18, 0.8, 150, 110), (8, 1.0, 140, 100), (22, 0.6, 130, 120),
    (10, 1.5, 110, 130), (0, 0.5, 150, 90), (9, 1.0, 150, 110), (30, 0.5, 200, 140),
]

CHAPTERS = 11
CITY_CHALLENGES = 3  # per city, tags 0..n-1 in list order

TYPE_NAMES = ["weapon", "adorn", "armor", "horse"]


def item_plan():
    """64 item kinds: grades 0-2 with two of each type, the two exclusive grade-4 kinds 24
    (weapon of hero 25) and 25 (armor of hero 4), 14 grade-3 kinds and 24 grade-4 kinds."""
    kinds = []
    for grade in range(3):
        for i in range(8):
            kinds.append((grade, i % 4))
    kinds.append((4, 0))
    kinds.append((4, 2))
    grade3_types = [0, 1, 2, 3] * 3 + [0, 1]
    for t in grade3_types:
        kinds.append((3, t))
    for i in range(24):
        kinds.append((4, i % 4))
    return kinds


EXCLUSIVE = {24: (25, {"attack": 0.2, "attackspeed": 0.1}), 25: (4, {"hp": 0.2, "movespeed": 0.1})}


def item_entry(tag, grade, itype):
    step = grade + 1
    base = {"attack": 0.0, "attackspeed": 0.0, "attackrange": 0.0, "movespeed": 0.0}
    exten = {"attack": 0.0, "attackspeed": 0.0, "attackrange": 0.0, "movespeed": 0.0,
             "deadlyattack": 0.0, "crip": 0.0, "ignoredefence": 0.0}
    wuxing = {"jin": 0.0, "mu": 0.0, "shui": 0.0, "huo": 0.0, "tu": 0.0}
    tower = {"attack": 0.0, "attackspeed": 0.0, "attackrange": 0.0}
    constant = {"wuxing": 0.0, "movespeed": 0.0}
    if itype == 0:
        base["attack"] = 6.0 * step
        exten["crip"] = round(0.01 * step, 2)
    elif itype == 1:
        exten["attackspeed"] = round(0.02 * step, 2)
        wuxing[["jin", "mu", "shui", "huo", "tu"][tag % 5]] = round(0.05 * step, 2)
    elif itype == 2:
        exten["ignoredefence"] = round(0.02 * step, 2)
        tower["attack"] = round(0.01 * step, 2)
    else:
        base["movespeed"] = 3.0 * step
        exten["attackrange"] = round(0.02 * step, 2)
    if grade == 4:
        exten["deadlyattack"] = 0.02
        tower["attackspeed"] = 0.03
    entry = {
        "tag": tag, "name": f"pro_{tag}", "type": itype, "grade": grade, "maxlv": 20,
        "owner": -1, "base": base, "exten": exten, "wuxing": wuxing, "tower": tower, "constant": constant,
    }
    if tag in EXCLUSIVE:
        owner, bonus = EXCLUSIVE[tag]
        entry["owner"] = owner
        entry["ownerdata"] = bonus
    return entry


# Barrier kinds 0..66: how many tower places' worth of hit points (x 10000) and death gold
# (x 200) each stands for, 1..5, rising with the kind; kind 6 (the tutorial's) is the lightest.
BARRIER_KINDS = 67


def barrier_hold(kind):
    return 1 + kind // 14


# Victory boxes: honour base and growth, the spread, and per box (preset) the weights of honour
# ("mer") and of items by grade ("pro_<grade>"), by chapter map. Later maps shift weight from
# honour to better items; every preset's weights sum to 1.
CHEST_BASE = {"base_mer": 50, "map_ratio": 0.1, "difficult_ratio": 0.5, "floating": 0.2}
CHEST_PRESETS = [
    {"mer": 70, "pro_0": 25, "pro_1": 5},
    {"mer": 50, "pro_0": 30, "pro_1": 15, "pro_2": 5},
    {"mer": 30, "pro_1": 40, "pro_2": 20, "pro_3": 10},
]


def chest_weights(m, preset):
    """Percent weights of a preset on map m: every two maps move 2 points from honour to the
    best grade of the preset (grade 4 joins on the last preset from map 6)."""
    w = dict(CHEST_PRESETS[preset])
    shift = min(2 * (m // 2), w["mer"] - 10)
    w["mer"] -= shift
    best = max(k for k in w if k != "mer")
    if preset == 2 and m >= 6:
        w["pro_4"] = shift // 2
        w[best] += shift - shift // 2
    else:
        w[best] += shift
    return {k: round(v / 100.0, 2) for k, v in sorted(w.items())}


def write_chest_rewards(path):
    doc = dict(CHEST_BASE)
    doc["probability"] = {str(m): {"preset_%d" % p: chest_weights(m, p) for p in range(3)}
                          for m in range(CHAPTERS)}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
        f.write("\n")


# ---- plist writing ----

def plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>\n"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>\n"
    if isinstance(v, float):
        return f"{pad}<real>{v:g}</real>\n"
    if isinstance(v, str):
        return f"{pad}<string>{escape(v)}</string>\n"
    if isinstance(v, dict):
        out = f"{pad}<dict>\n"
        for k, x in v.items():
            out += f"{pad}\t<key>{escape(k)}</key>\n" + plist_value(x, indent + 1)
        return out + f"{pad}</dict>\n"
    if isinstance(v, list):
        out = f"{pad}<array>\n"
        for x in v:
            out += plist_value(x, indent + 1)
        return out + f"{pad}</array>\n"
    raise TypeError(type(v))


def write_plist(path, root):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + plist_value(root, 0) + '</plist>\n')
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    data = os.path.join(root, "default", "data")
    os.makedirs(data, exist_ok=True)

    enemies = [{"tag": i, "hp": float(hp), "movespeed": float(ms), "deathgold": gold, "defence": df}
               for i, (hp, ms, gold, df) in enumerate(ENEMIES)]
    write_plist(os.path.join(data, "enemyInfo.plist"), enemies)

    heroes = []
    for i in range(26):
        far = i in FAR_HEROES
        heroes.append({
            "tag": i,
            "attack": float(20 + 3 * i),
            "attackspeed": 1.2 if i == 19 else round(0.8 + (i % 5) * 0.1, 2),
            "attackrange": float(180 if far else 60),
            "movespeed": float(60 + (i % 4) * 5),
            "skillcd": 130 + (i % 3) * 10,
            "maxlv": 100,
            "maxslv": 10,
            "farattack": "1" if far else "0",
        })
    write_plist(os.path.join(data, "heroInfo.plist"), heroes)

    towers = [{"tag": i, "attack": float(a), "attackspeed": s, "attackrange": float(r), "cost": c}
              for i, (a, s, r, c) in enumerate(TOWERS)]
    write_plist(os.path.join(data, "towerInfo.plist"), towers)

    write_plist(os.path.join(data, "mapInfo.plist"), [{"tag": i} for i in range(CHAPTERS)])

    items = [item_entry(tag, g, t) for tag, (g, t) in enumerate(item_plan())]
    write_plist(os.path.join(data, "proInfo.plist"), items)

    cities = [{"city": str(c),
               "battles": [{"tag": str(t), "mapfile": f"cmap_{c}_{t}.tmx"} for t in range(CITY_CHALLENGES)]}
              for c in range(3)]
    write_plist(os.path.join(data, "cityMapInfo.plist"), cities)

    write_plist(os.path.join(data, "barrierInfo.plist"),
                {str(k): {"place_hold": str(barrier_hold(k))} for k in range(BARRIER_KINDS)})
    write_chest_rewards(os.path.join(data, "victory_chest_reward.json"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
