#!/usr/bin/env python3
"""Writes the placeholder art of the hero, equipment and reward screens into a staged `default`
folder, after tools/gen_placeholder_art.py has written every sheet group.

- The sheets of the groups these screens draw from (8 line-up, 9 hero upgrade, 14 equipment,
  26-29 hero fronts, portraits, heads and skill buttons) are written again with the same frames
  in the same sheets, but drawn for what they are: panels and their hollow masks (so what lies
  under a mask stays visible), card and place backgrounds with their highlight rings, and each
  hero as a figure in its own colour with its number. Frames not drawn here keep the shared
  labelled tiles.
- image/darkBg.png, the dark picture behind the hero grid and the upgrade popup.
- image/pro/<name>.png for every kind of data/proInfo.plist: a shape per item type (weapon
  diamond, adornment disc, armour hexagon, horse rounded box) in its grade's colour with the kind
  number.
- image/daily_flag_active.png, image/daily_flag_get.png: the daily reward cell's two flags.
- particle/hero-upgrade-title.plist, particle/equip.plist and join-grey ... join-yellow.plist (one
  per grade), all finite bursts.

Usage: gen_heroes_art.py <staged default folder>
"""
import os
import plistlib
import sys

import gen_placeholder_art as base
import qxart

# Grade colours, 0..4: grey, green, blue, purple, yellow (the join-* particles use the same).
GRADE_COLOURS = [(150, 150, 150, 255), (70, 180, 80, 255), (60, 120, 220, 255), (160, 80, 200, 255),
                 (230, 190, 40, 255)]
GRADE_PARTICLES = ["join-grey", "join-green", "join-blue", "join-purple", "join-yellow"]
TYPE_SHAPES = {0: "diamond", 1: "disc", 2: "hexagon", 3: "round"}
TYPE_LETTERS = {0: "W", 1: "A", 2: "R", 3: "H"}

HEROES = 27  # 0..25 and the narrator 26
PANEL = (58, 48, 40, 235)
PANEL_EDGE = (170, 130, 70, 255)
GOLD = (250, 210, 60, 255)

# Sizes of the frames drawn here (layouts and hit boxes depend on them).
SIZES = {
    "hs_bg0": (330, 530), "hs_leftMask0": (330, 530), "hs_leftMask1": (300, 10), "hs_rightMask": (600, 500),
    "hs_rightUnitBg": (185, 240), "hs_rightUnitBg_s": (185, 240), "hs_testHero": (120, 140),
    "hs_typeBtn": (140, 56), "hs_typeBtn_s": (150, 64), "hs_fightFlag": (90, 96),
    "hs_fightAttackFlag": (44, 44), "hs_fightDefenseFlag": (44, 44), "hs_attackFlag": (36, 36),
    "hs_defenseFlag": (36, 36),
    "hu_bg": (860, 560), "hu_alert_bg": (440, 400), "hu_testHero": (160, 200),
    "equip_bg0": (320, 520), "equip_bg1": (292, 520), "equip_mask0": (320, 520), "equip_mask1": (292, 520),
    "headBg": (80, 80), "headBg_s": (80, 80), "loadEquip_dis": (64, 64),
}
for _i in range(HEROES):
    SIZES["front_%d" % _i] = (130, 140)
    SIZES["hero_%d" % _i] = (160, 200)
    SIZES["head_%d" % _i] = (70, 70)
    SIZES["skill_%d" % _i] = (80, 80)

REDRAWN_GROUPS = [8, 9, 14, 26, 27, 28, 29]


def panel(w, h, fill=PANEL, edge=PANEL_EDGE, t=4):
    return qxart.Canvas(w, h, edge).rect(t, t, w - 2 * t, h - 2 * t, fill)


def hollow(w, h, edge, t=6):
    return qxart.Canvas(w, h).frame(0, 0, w, h, edge, t)


def ring(w, h, colour, t=5):
    return qxart.Canvas(w, h).ring(w / 2.0, h / 2.0, min(w, h) / 2.0, colour, t)


def figure(w, h, colour, label):
    """A standing figure (head and body) in the hero's colour over a faint plate, labelled."""
    cv = qxart.Canvas(w, h, qxart.darker(colour, 0.35)[:3] + (120,))
    head_r = w * 0.16
    cx = w / 2.0
    cv.disc(cx, h * 0.2, head_r + 2, qxart.darker(colour))
    cv.disc(cx, h * 0.2, head_r, (235, 200, 160, 255))
    body = [(cx - w * 0.3, h * 0.95), (cx - w * 0.18, h * 0.36), (cx + w * 0.18, h * 0.36), (cx + w * 0.3, h * 0.95)]
    cv.polygon(body, qxart.darker(colour))
    cv.polygon([(x + (2 if x < cx else -2), y - 2) for x, y in body], colour)
    cv.text_centered(label, qxart.text_colour_on(colour), cy=h * 0.66, box=(w * 0.6, h * 0.3))
    return cv


def hero_colour(i):
    return qxart.hue(i, HEROES)


def head(w, h, i):
    colour = hero_colour(i)
    cv = qxart.Canvas(w, h)
    cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0, qxart.darker(colour))
    cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0 - 3, colour)
    cv.disc(w / 2.0, h * 0.38, w * 0.2, (235, 200, 160, 255))
    cv.text_centered("H%d" % i, qxart.text_colour_on(colour), cy=h * 0.75, box=(w * 0.7, h * 0.3))
    return cv


def special(name):
    """The canvas of a frame drawn here, or None for the shared labelled tile."""
    w, h = SIZES.get(name, (0, 0))
    if name in ("hs_bg0", "equip_bg0", "equip_bg1"):
        return panel(w, h)
    if name == "hu_bg":
        # The popup's frame: the dark picture under it is the popup's face.
        return hollow(w, h, PANEL_EDGE, 10)
    if name == "hu_alert_bg":
        return panel(w, h, (30, 40, 60, 245), GOLD)
    if name in ("hs_leftMask0", "hs_rightMask", "equip_mask0", "equip_mask1"):
        return hollow(w, h, PANEL_EDGE)
    if name == "hs_leftMask1":
        return qxart.Canvas(w, h, PANEL_EDGE)
    if name == "hs_rightUnitBg":
        return panel(w, h, (44, 52, 70, 240), (120, 140, 170, 255))
    if name in ("hs_rightUnitBg_s", "headBg_s"):
        return hollow(w, h, GOLD) if name == "hs_rightUnitBg_s" else ring(w, h, GOLD)
    if name == "loadEquip_dis":
        return qxart.label_tile(name, w, h, "LOAD X", (110, 110, 110, 255), shape="round")
    if name == "hs_fightFlag":
        # A banner outline: the hero stays visible through it.
        return qxart.Canvas(w, h).frame(0, 0, w, h, (200, 60, 50, 255), 4)
    if name in ("hs_fightAttackFlag", "hs_fightDefenseFlag", "hs_attackFlag", "hs_defenseFlag"):
        attack = "Attack" in name or "attack" in name
        return qxart.label_tile(name, w, h, "ATK" if attack else "DEF", (210, 70, 60, 255) if attack else (60, 110, 210, 255),
                                shape="disc" if attack else "hexagon")
    if name == "hs_typeBtn":
        return panel(w, h, (70, 60, 50, 255), (140, 110, 70, 255), 3)
    if name == "hs_typeBtn_s":
        return panel(w, h, (110, 80, 40, 255), GOLD, 4)
    if name == "headBg":
        return ring(w, h, (150, 150, 170, 255), 6)
    if name in ("hs_testHero", "hu_testHero"):
        return figure(w, h, (128, 128, 128, 255), "?")
    for stem, draw in (("front_", "front"), ("hero_", "hero"), ("head_", "head"), ("skill_", "skill")):
        if name.startswith(stem) and name[len(stem):].isdigit():
            i = int(name[len(stem):])
            if draw == "head":
                return head(w, h, i)
            if draw == "skill":
                return qxart.label_tile(name, w, h, "S%d" % i, hero_colour(i), shape="diamond")
            return figure(w, h, hero_colour(i), ("HERO %d" if draw == "hero" else "H%d") % i)
    return None


def write_groups(default_folder):
    qxart.redraw_groups(os.path.join(default_folder, "image"), base.GROUPS, REDRAWN_GROUPS, special,
                        dict(base.SIZES, **SIZES), base.LABELS, base.SHEET_WIDTH)


def write_item_pictures(default_folder):
    with open(os.path.join(default_folder, "data", "proInfo.plist"), "rb") as f:
        kinds = plistlib.load(f)
    folder = os.path.join(default_folder, "image", "pro")
    os.makedirs(folder, exist_ok=True)
    for kind in kinds:
        tag, itype, grade = int(kind["tag"]), int(kind["type"]), int(kind["grade"])
        label = "%s%d" % (TYPE_LETTERS.get(itype, "?"), tag)
        cv = qxart.label_tile(kind["name"], 60, 60, label, GRADE_COLOURS[grade % 5],
                              shape=TYPE_SHAPES.get(itype, "rect"))
        cv.save(os.path.join(folder, kind["name"] + ".png"))


def write_pictures(default_folder):
    image = os.path.join(default_folder, "image")
    dark = qxart.Canvas(520, 460, (16, 18, 26, 235))
    for y in range(0, 460, 40):
        dark.hline(0, 520, y, (26, 30, 42, 235))
    dark.save(os.path.join(image, "darkBg.png"))
    qxart.label_tile("daily_flag_active", 80, 80, "TODAY", GOLD, shape="round").save(
        os.path.join(image, "daily_flag_active.png"))
    qxart.label_tile("daily_flag_get", 60, 60, "GOT", (80, 200, 90, 255), shape="disc").save(
        os.path.join(image, "daily_flag_get.png"))


def write_particles(default_folder):
    folder = os.path.join(default_folder, "particle")
    qxart.write_dot_texture(folder)
    qxart.write_particle(folder, "hero-upgrade-title", False, duration=1.0, maxParticles=40,
                         startColorRed=1.0, startColorGreen=0.85, startColorBlue=0.2)
    qxart.write_particle(folder, "equip", False, startColorRed=0.9, startColorGreen=0.9, startColorBlue=1.0)
    for grade, name in enumerate(GRADE_PARTICLES):
        r, g, b, _ = GRADE_COLOURS[grade]
        qxart.write_particle(folder, name, False, startColorRed=r / 255.0, startColorGreen=g / 255.0,
                             startColorBlue=b / 255.0)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    write_groups(default)
    write_item_pictures(default)
    write_pictures(default)
    write_particles(default)
    with open(os.path.join(default, ".heroes_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
