#!/usr/bin/env python3
"""Writes the heroes' placeholder art into a staged `default` folder, from the hero animation
table ui_config/HeroAnimationInfo.json found there (prefix, frame counts, anchor and collision
rectangle of each of the 26 heroes).

Every picture is legible in a screenshot. A hero is a figure no enemy or tower uses (a round
head over a tunic and two legs) in its own hue of 26, with "H<type>" on the tunic, a white
wedge on the side it faces (top for up, bottom for down, right side for right; left is the
right frames mirrored), its family and frame index in the corner ("W2" walk, "A1" attack, "I0"
idle, "S3" skill, "HW"/"HA"/"HI" the heavy form of hero 21) and, on attack and skill frames, a
white slash on the facing side. Effects are labelled with the hero's type and their stem; area
effects are rings of their radius on the map (a frame scaled at play shows the ring at scale),
centred on the anchor the code gives them.

- animation/hero/<prefix>-animation.plist: each hero's walk, attack and idle frames in the three
  drawn directions with the table's counts (the last count serves the remaining directions),
  and the skill frames that live in the hero's own sheet.
- The sheets loaded directly: dl (hero 1's slam), moneySkill and sern-s (hero 4), hsn-s (hero 5),
  hrAttackTx, hr-s-animaiton and hrSkillOpenAnimation (hero 7), gs-s (hero 8), cj-s (hero 9),
  zq-s (hero 23's storm), and animation/footCircle-animation.plist (the foot ring foot-h0..7).
- animation/knife.png (hero 5's blast) and animation/projectile.png (hero 19's boomerang).

Usage: gen_hero_unit_art.py <staged default folder>
"""
import json
import math
import os
import sys

import qxart

WHITE = (255, 255, 255, 255)
BLACK = (20, 20, 20, 255)
DIRS = ("u", "d", "r")
TYPES = 26


def hero_colour(t):
    return qxart.hue(t, TYPES, sat=0.7, val=0.92)


def parse_numbers(text):
    return [float(v) for v in text.replace("{", " ").replace("}", " ").replace(",", " ").split()]


def counts(text):
    values = [int(v) for v in str(text).split(",") if v.strip()]
    return [values[min(i, len(values) - 1)] for i in range(3)] if values else [0, 0, 0]


def frame_size(entry):
    """The frame size the collision rectangle was cut from (60 % of the width, 90 % of the height)."""
    _, _, cw, ch = parse_numbers(entry["collisionrect"])
    return int(round(cw / 0.6)), int(round(ch / 0.9))


# ---- the figure ---------------------------------------------------------------------------------

def figure(t, w, h, direction, family, index, step=0, slash=False, heavy=False, glow=False):
    """One frame of hero `t` facing `direction` ("u", "d", "r"); `step` moves the legs, `slash`
    draws the strike, `heavy` thickens the body, `glow` rings it (skill frames)."""
    cv = qxart.Canvas(w, h)
    col = hero_colour(t)
    edge = qxart.darker(col)
    ground = h * 0.9
    hip = h * 0.60
    shoulder = h * 0.30
    cx = w / 2.0
    if glow:
        cv.ellipse(cx, h * 0.5, w * 0.49, h * 0.45, col[:3] + (70,))
    # Legs: two posts that swap length while walking.
    leg_w = max(5, int(w * (0.16 if heavy else 0.12)))
    lift = [0, 0]
    if step:
        lift = [4 if step % 2 else 0, 0 if step % 2 else 4]
    for i, lx in enumerate((cx - w * 0.14 - leg_w / 2.0, cx + w * 0.14 - leg_w / 2.0)):
        cv.rect(lx - 1, hip - 1, leg_w + 2, ground - hip - lift[i] + 2, BLACK)
        cv.rect(lx, hip, leg_w, ground - hip - lift[i], edge)
    # Tunic: a trapezoid from the shoulders to below the hips.
    half_top = w * (0.40 if heavy else 0.34)
    half_low = w * (0.30 if heavy else 0.24)
    body = [(cx - half_top, shoulder), (cx + half_top, shoulder), (cx + half_low, hip + 4), (cx - half_low, hip + 4)]
    cv.polygon(body, edge)
    cv.polygon([(cx - half_top + 2, shoulder + 2), (cx + half_top - 2, shoulder + 2),
                (cx + half_low - 2, hip + 2), (cx - half_low + 2, hip + 2)], col)
    # Head.
    r = h * 0.11
    head_y = shoulder - r + 1
    cv.disc(cx, head_y, r + 1, BLACK).disc(cx, head_y, r, (250, 226, 196, 255))
    # Facing wedge.
    if direction == "u":
        cv.polygon([(cx, 0), (cx + 7, 9), (cx - 7, 9)], WHITE)
        cv.polygon([(cx, 2), (cx + 4, 8), (cx - 4, 8)], edge)
    elif direction == "d":
        cv.polygon([(cx - 8, hip + 6), (cx + 8, hip + 6), (cx, hip + 16)], WHITE)
    else:
        cv.polygon([(w - 1, (shoulder + hip) / 2.0), (w - 11, shoulder + 4), (w - 11, hip - 4)], WHITE)
    # The label on the tunic and the family in the corner.
    label = "H%d" % t
    cv.text_centered(label, qxart.text_colour_on(col), cx=cx, cy=(shoulder + hip) / 2.0,
                     box=(int(half_low * 2), int(hip - shoulder)))
    cv.text(1, 1, "%s%d" % (family, index), BLACK)
    cv.text(0, 0, "%s%d" % (family, index), WHITE)
    if slash:
        # A strike on the facing side that turns with the frame index.
        a = math.radians(30 + 40 * (index % 3))
        if direction == "u":
            x0, y0 = cx - w * 0.4, h * 0.2
            x1, y1 = x0 + math.cos(a) * w * 0.8, y0 - math.sin(a) * h * 0.18
        elif direction == "d":
            x0, y0 = cx - w * 0.4, h * 0.75
            x1, y1 = x0 + math.cos(a) * w * 0.8, y0 + math.sin(a) * h * 0.18
        else:
            x0, y0 = w * 0.55, h * 0.15
            x1, y1 = x0 + math.sin(a) * w * 0.45, y0 + math.cos(a) * h * 0.5
        cv.line(x0, y0, x1, y1, BLACK, 5).line(x0, y0, x1, y1, WHITE, 3)
    return cv


def hero_frames(t, entry):
    prefix = entry["prefix"]
    w, h = frame_size(entry)
    walk, attack, idle = counts(entry["walkcount"]), counts(entry["attackcount"]), counts(entry["idlecount"])
    frames = []
    for i, d in enumerate(DIRS):
        frames += [("%s-%s-%d.png" % (prefix, d, n), figure(t, w, h, d, "W", n, step=n + 1)) for n in range(walk[i])]
        frames += [("%s-%sk-%d.png" % (prefix, d, n), figure(t, w, h, d, "A", n, slash=True))
                   for n in range(attack[i])]
        frames += [("%s-%si-%d.png" % (prefix, d, n), figure(t, w, h, d, "I", n)) for n in range(idle[i])]
    return frames, (w, h)


def skill_figures(t, stem, count, size, heavy=False, family="S", slash=True, step=False):
    """The three directions' skill frames of a hero: <stem><d><suffix>-N, named by `stem` with
    one %s for the direction ("gs-%ss-" -> gs-us-0 ...)."""
    w, h = size
    out = []
    for d in DIRS:
        for n in range(count):
            out.append(((stem % d) + "%d.png" % n,
                        figure(t, w, h, d, family, n, step=(n + 1) if step else 0, slash=slash, heavy=heavy,
                               glow=not heavy)))
    return out


# ---- effects ------------------------------------------------------------------------------------

def effect(t, stem, n, w, h, shape="disc", colour=None):
    """A labelled effect frame: its shape in the hero's hue, "<type> <STEM>" and the index."""
    col = colour or hero_colour(t)
    cv = qxart.label_tile(stem, w, h, label="", colour=col[:3] + (200,), shape=shape)
    name = "%d %s" % (t, stem.rstrip("-").upper())
    cv.text_centered(name, qxart.text_colour_on(col), cy=h * 0.42, box=(w, h * 0.5))
    cv.text_centered(str(n), qxart.text_colour_on(col), cy=h * 0.75, box=(w, h * 0.3))
    return cv


def area(t, stem, n, radius, anchor=(0.5, 0.5), above=0, scale=1.0, count=1):
    """A ring of `radius` map points (drawn at radius / scale in the frame), centred on the anchor
    the code gives the sprite, with `above` extra pixels of column above it; the ring pulses
    with the frame index and carries the type, stem and index."""
    r = radius / scale
    ax, ay = anchor
    w = int(math.ceil(r / min(ax, 1 - ax))) + 4
    h = int(math.ceil(max(r / ay, (r + above) / (1 - ay)))) + 4
    cx, cy = w * ax, h * (1 - ay)
    col = hero_colour(t)
    cv = qxart.Canvas(w, h)
    if above:
        cv.rect(cx - r * 0.3, cy - r - above, r * 0.6, above + r, col[:3] + (70,))
    # A light fill, so that the units under the area stay legible.
    cv.disc(cx, cy, r - 1, col[:3] + (22 + 8 * (n % 3),))
    cv.ring(cx, cy, r - 1, qxart.darker(col), 4).ring(cx, cy, r - 3, col, 2)
    # The label sits in the ring's lower part, leaving its middle (where the units stand) clear.
    label = "%d %s%d" % (t, stem.upper(), n)
    ly = cy + r * 0.62
    cv.text_centered(label, BLACK, cx=cx + 1, cy=ly + 1, box=(int(r * 1.1), int(r * 0.32)))
    cv.text_centered(label, WHITE, cx=cx, cy=ly, box=(int(r * 1.1), int(r * 0.32)))
    return cv


def bolt(t, stem, n, w, h, pointing="down"):
    """A projectile with its tip `pointing` up or down, labelled with the type."""
    col = hero_colour(t)
    cv = qxart.Canvas(w, h)
    if pointing == "down":
        cv.polygon([(w * 0.2, 0), (w * 0.8, 0), (w * 0.8, h * 0.7), (w / 2.0, h), (w * 0.2, h * 0.7)], BLACK)
        cv.polygon([(w * 0.2 + 2, 2), (w * 0.8 - 2, 2), (w * 0.8 - 2, h * 0.7), (w / 2.0, h - 3),
                    (w * 0.2 + 2, h * 0.7)], col)
    else:
        cv.polygon([(w / 2.0, 0), (w * 0.8, h * 0.3), (w * 0.8, h), (w * 0.2, h), (w * 0.2, h * 0.3)], BLACK)
        cv.polygon([(w / 2.0, 3), (w * 0.8 - 2, h * 0.3), (w * 0.8 - 2, h - 2), (w * 0.2 + 2, h - 2),
                    (w * 0.2 + 2, h * 0.3)], col)
    label = "%d" % t
    cv.text_centered(label, qxart.text_colour_on(col), cy=h / 2.0, box=(int(w * 0.6), int(h * 0.4)))
    return cv


def named(stem, count, make, start=0):
    return [("%s%d.png" % (stem, n), make(n)) for n in range(start, start + count)]


def own_skill_frames(t, size):
    """The skill frames of CONTENT 5.5 kept in hero `t`'s own sheet."""
    e = effect
    if t == 0:
        return named("lc-s-", 5, lambda n: bolt(0, "lc-s", n, 40, 110, "down"))
    if t == 1:
        return skill_figures(1, "lk-%ss-", 4, size)
    if t == 2:
        return named("lzs-s-", 9, lambda n: e(2, "lzs-s", n, 96, 96, "disc"))
    if t == 3:
        return named("sj-s-", 9, lambda n: e(3, "sj-s", n, 110, 70, "round"))
    if t == 6:
        return named("songj-s-", 21, lambda n: e(6, "songj-s", n, 64, 64, "disc" if n < 8 else "diamond"))
    if t == 10:
        return (named("gss-s0-", 9, lambda n: area(10, "gss-s0-", n, 60, (0.517, 0.414))) +
                named("gss-s1-", 9, lambda n: area(10, "gss-s1-", n, 60, (0.517, 0.414), above=40)))
    if t == 11:
        return named("hyz-s-", 3, lambda n: area(11, "hyz-s-", n, 60, (0.5, 0.391)))
    if t == 12:
        return (skill_figures(12, "ly-%ss-", 3, size) +
                named("ly-s0-", 8, lambda n: e(12, "ly-s0", n, 90, 90, "disc")) +
                named("ly-s-", 3, lambda n: bolt(12, "ly-s", n, 26, 70, "down")))
    if t == 13:
        return (named("ljy-s-", 10, lambda n: e(13, "ljy-s", n, 44, 44, "hexagon")) +
                [("ljy-s-bullet.png", bolt(13, "ljy-s-bullet", 0, 12, 34, "down"))])
    if t == 14:
        return skill_figures(14, "mdc-%ss-", 8, size)
    if t == 15:
        return named("qm-s-", 5, lambda n: e(15, "qm-s", n, 100, 100, "disc"))
    if t == 16:
        return (skill_figures(16, "rxr-%ss-", 5, size) +
                named("rxr-s0-", 6, lambda n: e(16, "rxr-s0", n, 90, 90, "diamond")) +
                named("rxr-s1-", 6, lambda n: e(16, "rxr-s1", n, 96, 96, "disc")) +
                named("rxr-s-", 3, lambda n: bolt(16, "rxr-s", n, 30, 90, "up")))
    if t == 17:
        return (skill_figures(17, "rxw-%ss-", 4, size) +
                named("rxw-s-", 13, lambda n: area(17, "rxw-s-", n, 70, (0.5, 0.36), above=30)))
    if t == 18:
        return named("rxq-s-", 7, lambda n: area(18, "rxq-s-", n, 100, (0.5, 0.128), above=60, scale=2.0))
    if t == 20:
        return (skill_figures(20, "ws-%ss-", 4, size) +
                named("ws-s-", 4, lambda n: e(20, "ws-s", n, 150, 280, "rect")))
    if t == 21:
        heavy = (int(size[0] * 1.15), int(size[1] * 1.1))
        return (skill_figures(21, "yz-%ss-", 4, heavy, heavy=True, family="HW", slash=False, step=True) +
                skill_figures(21, "yz-%ssk-", 4, heavy, heavy=True, family="HA") +
                skill_figures(21, "yz-%ssi-", 4, heavy, heavy=True, family="HI", slash=False) +
                named("yz-s-", 5, lambda n: e(21, "yz-s", n, 100, 100, "hexagon")))
    if t == 22:
        return [("emila_bullet.png", bolt(22, "emila", 0, 16, 44, "up")),
                ("emila_s0_bullet.png", bolt(22, "emila_s0", 0, 20, 48, "up")),
                ("emila_s1_bullet.png", bolt(22, "emila_s1", 0, 22, 56, "up"))]
    if t == 23:
        return skill_figures(23, "zq-%ss-", 4, size)
    if t == 24:
        return (named("yq-s-", 8, lambda n: e(24, "yq-s", n, 90, 90, "diamond")) +
                [("yq-s-bullet.png", bolt(24, "yq-s-bullet", 0, 26, 70, "up"))] +
                named("yq-s1-", 4, lambda n: area(24, "yq-s1-", n, 100)))
    if t == 25:
        return (skill_figures(25, "dz-%ss-", 4, size) +
                [("dz-s-0.png", bolt(25, "dz-s", 0, 24, 64, "up"))])
    return []


def direct_sheets(sizes):
    """Sheets that skills and the battle load by name (CONTENT 5.3)."""
    e = effect
    foot = []
    for n in range(8):
        cv = qxart.Canvas(44, 22)
        cv.ellipse(22, 11, 21, 10, (250, 230, 60, 90))
        a = math.pi * 2 * n / 8
        cv.disc(22 + math.cos(a) * 18, 11 + math.sin(a) * 8, 3, WHITE)
        for k in range(24):
            b = math.pi * 2 * k / 24
            cv.rect(22 + math.cos(b) * 20 - 1, 11 + math.sin(b) * 9 - 1, 2, 2, (250, 220, 40, 255))
        foot.append(("foot-h%d.png" % n, cv))
    return {
        "dl-animation": named("dl-", 4, lambda n: area(1, "dl-", n, 180)),
        "moneySkill-animation": named("moneySkill-", 5, lambda n: e(4, "money", n, 40, 40, "disc", (250, 210, 40))),
        "sern-s-animation": named("sern-s-", 8, lambda n: e(4, "sern-s", n, 100, 100, "disc")),
        "hsn-s-animation": named("hsn-s-", 6, lambda n: e(5, "hsn-s", n, 100, 100, "diamond")),
        "hrAttackTx": named("hrAttackTx", 3, lambda n: e(7, "hrtx", n, 50, 50, "diamond")),
        "hr-s-animaiton": named("hr-s-", 4, lambda n: e(7, "hr-s", n, 96, 96, "disc")),
        "hrSkillOpenAnimation": named("hrOpenSkill", 5, lambda n: e(7, "hropen", n, 96, 96, "hexagon")),
        "gs-s-animation": skill_figures(8, "gs-%ss-", 4, sizes[8]),
        "cj-s-animation": named("cj-s-", 4, lambda n: area(9, "cj-s-", n, 50, (0.487, 0.31))),
        "zq-s-animation": named("zq-s-", 13, lambda n: area(23, "zq-s-", n, 180, (0.5, 0.229), above=120,
                                                                scale=2.0)),
        "footCircle-animation": foot,
    }


def write_pictures(default):
    anim = os.path.join(default, "animation")
    knife = qxart.Canvas(120, 120)
    knife.polygon([(60, 4), (76, 60), (60, 116), (44, 60)], BLACK)
    knife.polygon([(60, 10), (72, 60), (60, 110), (48, 60)], (210, 220, 235, 255))
    knife.text_centered("5 KNIFE", BLACK, cy=60, box=(60, 24))
    knife.save(os.path.join(anim, "knife.png"))
    boomerang = qxart.Canvas(44, 44)
    col = hero_colour(19)
    boomerang.polygon([(4, 4), (40, 4), (40, 14), (14, 14), (14, 40), (4, 40)], BLACK)
    boomerang.polygon([(6, 6), (38, 6), (38, 12), (12, 12), (12, 38), (6, 38)], col)
    boomerang.text(18, 22, "19", BLACK)
    boomerang.save(os.path.join(anim, "projectile.png"))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    with open(os.path.join(default, "ui_config", "HeroAnimationInfo.json"), encoding="utf-8") as f:
        table = json.load(f)
    folder = os.path.join(default, "animation", "hero")
    sizes = {}
    for t in range(TYPES):
        entry = table[str(t)]["animation"]
        frames, size = hero_frames(t, entry)
        sizes[t] = size
        frames += own_skill_frames(t, size)
        sheet = os.path.splitext(os.path.basename(entry["pvrfile"].split(",")[0]))[0]
        qxart.write_sheet(folder, sheet, frames)
    for sheet, frames in direct_sheets(sizes).items():
        qxart.write_sheet(os.path.join(default, "animation") if sheet == "footCircle-animation" else folder,
                          sheet, frames)
    write_pictures(default)
    with open(os.path.join(default, ".hero_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
