#!/usr/bin/env python3
"""Writes the battle units' placeholder art and their animation table into a staged `default`
folder. Every picture is legible in a screenshot: each enemy kind has its own silhouette, colour
and label "E0".."E16" (7 pale, 14 winged), each tower kind its own shape, colour, label
"T0".."T7" and one to three level pips.

- ui_config/EnemyAnimationInfo.json: kinds 0-16 with "pvrfile" and "pvffile" (the same sheet),
  "prefix", "walkcount", "movefre", "anchorpoint" and "collisionrect", all from ENEMIES, the
  size plan the frames are drawn from, so the hit area and the anchor fit the pictures.
- animation/enemy/e<k>-animation.plist: walk frames e<k>-u-N, e<k>-d-N, e<k>-r-N (the feet step
  from frame to frame; a white notch marks the facing: top for up, bottom for down, right side
  for right); animation/enemy/xy-animation.plist: the dizzy stars xy-0..2.
- animation/tower/t<k>-animation.plist for kinds 0-7 (display, idle and attack frames of levels
  0-2; the crossbow in its three pictures u, lu and ld), up-animation (upgrade flash),
  froze-animation (freeze shot and burst), t3-k-animation (shell and blast), t4-k-animation (the
  fire rings, ring A 266 px wide so that it matches the range it is scaled to) and
  towerMoney-animation (the coin icon).
- animation/flyShadow.png, lighting.png, lightingPt.png, array-0..2.png, junuArray-0..2.png
  (arrows and bolts point left: their shooters turn them by 180 degrees).
- image/godNumber.png (990 x 100, the digits 0-9 in cells of 99 x 100) unless already made.
- particle/<name>.plist for the enemies' own effects, written over the placeholder art's: small
  hit sparks restarted on each hit ("attack-buff", "hero-attack-1..3"), burning, poison and frost
  while those statuses last, and the finite bursts of entering, leaving and dying.
- the battle HUD's sheet group 17 drawn again with the units' frames in it: the range ring
  "attackRange" (a round ring on a square frame, scaled to twice a range), the element icons
  "hud_tower_jin" .. "hud_tower_tu" and the flag icon "extern_state_qizhi" (small, lettered), and
  the health bar "health-o" / "health-i"; every other frame as the placeholder art draws it.

Usage: gen_unit_art.py <staged default folder>
"""
import json
import math
import os
import sys

import gen_placeholder_art as base
import qxart

WHITE = (255, 255, 255, 255)
BLACK = (20, 20, 20, 255)

# ---- enemies ---------------------------------------------------------------------------------

# Kind -> (frame width, frame height, silhouette, walk frames per direction u, d, r).
ENEMIES = [
    (44, 52, "box", 4), (48, 56, "disc", 4), (40, 48, "diamond", 6), (56, 64, "triangle", 4),
    (50, 58, "hexagon", 4), (46, 54, "round", 4), (64, 64, "tank", 4), (44, 56, "ghost", 4),
    (52, 60, "cross", 4), (44, 70, "tall", 4), (50, 56, "pentagon", 4), (72, 72, "shield", 4),
    (52, 62, "horns", 4), (80, 80, "spikes", 4), (64, 56, "winged", 4), (76, 84, "octagon", 4),
    (96, 110, "crown", 4),
]
MOVE_FRE = 0.12
# Feet take the bottom FOOT of a frame; the anchor sits on the ground between them.
FOOT = 8
PALE_KIND = 7
WINGED_KIND = 14


def enemy_colour(kind):
    return qxart.hue(kind, len(ENEMIES), sat=0.65, val=0.85)


def body_box(kind):
    """The body's rectangle (x, y, w, h) inside the frame, top row first: the hit area."""
    w, h, shape, _ = ENEMIES[kind]
    bx = int(w * 0.12)
    if shape == "winged":
        bx = int(w * 0.25)
    return bx, 4, w - 2 * bx, h - FOOT - 4


def draw_silhouette(cv, shape, x, y, w, h, col):
    edge = qxart.darker(col)
    cx, cy = x + w / 2.0, y + h / 2.0
    if shape in ("disc", "spikes", "winged"):
        r = min(w, h) / 2.0
        if shape == "spikes":
            for i in range(8):
                a = math.pi * 2 * i / 8
                cv.polygon([(cx + math.cos(a) * r, cy + math.sin(a) * r),
                            (cx + math.cos(a + 0.2) * r * 0.6, cy + math.sin(a + 0.2) * r * 0.6),
                            (cx + math.cos(a - 0.2) * r * 0.6, cy + math.sin(a - 0.2) * r * 0.6)], edge)
            r *= 0.8
        cv.disc(cx, cy, r, edge).disc(cx, cy, r - 2, col)
    elif shape == "diamond":
        cv.polygon([(cx, y), (x + w, cy), (cx, y + h), (x, cy)], edge)
        cv.polygon([(cx, y + 3), (x + w - 3, cy), (cx, y + h - 3), (x + 3, cy)], col)
    elif shape == "triangle":
        cv.polygon([(cx, y), (x + w, y + h), (x, y + h)], edge)
        cv.polygon([(cx, y + 4), (x + w - 3, y + h - 2), (x + 3, y + h - 2)], col)
    elif shape in ("hexagon", "octagon", "pentagon"):
        n = {"hexagon": 6, "octagon": 8, "pentagon": 5}[shape]
        for rr, c in ((1.0, edge), (0.9, col)):
            pts = [(cx + math.sin(math.pi * 2 * i / n) * w / 2.0 * rr, cy - math.cos(math.pi * 2 * i / n) * h / 2.0 * rr)
                   for i in range(n)]
            cv.polygon(pts, c)
    elif shape == "ghost":
        cv.disc(cx, y + w / 2.0, w / 2.0, edge).rect(x, y + w / 2.0, w, h - w / 2.0, edge)
        cv.disc(cx, y + w / 2.0, w / 2.0 - 2, col).rect(x + 2, y + w / 2.0, w - 4, h - w / 2.0 - 2, col)
        for i in range(3):
            cv.disc(x + w * (i + 0.5) / 3.0, y + h, w / 7.0, (0, 0, 0, 0))
    elif shape == "cross":
        t = w / 3.0
        cv.rect(x + t, y, t, h, edge).rect(x, y + h / 3.0, w, h / 3.0, edge)
        cv.rect(x + t + 2, y + 2, t - 4, h - 4, col).rect(x + 2, y + h / 3.0 + 2, w - 4, h / 3.0 - 4, col)
    elif shape == "shield":
        pts = [(x, y), (x + w, y), (x + w, y + h * 0.55), (cx, y + h), (x, y + h * 0.55)]
        cv.polygon(pts, edge)
        cv.polygon([(x + 3, y + 3), (x + w - 3, y + 3), (x + w - 3, y + h * 0.55), (cx, y + h - 4),
                    (x + 3, y + h * 0.55)], col)
    elif shape == "horns":
        cv.polygon([(x, y), (x + w * 0.3, y + h * 0.3), (x, y + h * 0.3)], edge)
        cv.polygon([(x + w, y), (x + w * 0.7, y + h * 0.3), (x + w, y + h * 0.3)], edge)
        cv.rect(x, y + h * 0.25, w, h * 0.75, edge).rect(x + 2, y + h * 0.25 + 2, w - 4, h * 0.75 - 4, col)
    elif shape == "crown":
        cv.polygon([(x, y + h * 0.3), (x + w * 0.2, y), (x + w * 0.35, y + h * 0.2), (cx, y),
                    (x + w * 0.65, y + h * 0.2), (x + w * 0.8, y), (x + w, y + h * 0.3)], (240, 200, 40, 255))
        cv.rect(x, y + h * 0.28, w, h * 0.72, edge).rect(x + 3, y + h * 0.28 + 3, w - 6, h * 0.72 - 6, col)
    elif shape == "round":
        tile = qxart.label_tile("", int(w), int(h), label="", colour=col, shape="round")
        cv.blit(tile, int(x), int(y))
    elif shape == "tank":
        cv.rect(x, y + h * 0.2, w, h * 0.8, edge).rect(x + 2, y + h * 0.2 + 2, w - 4, h * 0.8 - 4, col)
        cv.rect(cx - w * 0.15, y, w * 0.3, h * 0.3, edge)
    elif shape == "tall":
        cv.rect(x + w * 0.1, y, w * 0.8, h, edge).rect(x + w * 0.1 + 2, y + 2, w * 0.8 - 4, h - 4, col)
    else:
        cv.rect(x, y, w, h, edge).rect(x + 2, y + 2, w - 4, h - 4, col)


def enemy_frame(kind, direction, step):
    w, h, shape, _ = ENEMIES[kind]
    col = enemy_colour(kind)
    if kind == PALE_KIND:
        col = (230, 230, 245, 150)
    cv = qxart.Canvas(w, h)
    bx, by, bw, bh = body_box(kind)
    if kind == WINGED_KIND:
        # Wings beat up and down with the steps.
        lift = (step % 2) * 6
        wing = qxart.darker(col, 0.8)
        cv.polygon([(bx, by + bh * 0.4), (0, by + 2 + lift), (2, by + bh * 0.8)], wing)
        cv.polygon([(bx + bw, by + bh * 0.4), (w, by + 2 + lift), (w - 2, by + bh * 0.8)], wing)
    # Feet: two blocks that trade places from frame to frame (the step).
    phase = step % 2
    foot_w = max(6, bw // 4)
    left = bx + bw * 0.2 + (3 if phase else -1)
    right = bx + bw * 0.8 - foot_w + (-3 if phase else 1)
    foot_col = BLACK if kind != PALE_KIND else (200, 200, 220, 150)
    cv.rect(left, h - FOOT - (2 if phase else 0), foot_w, FOOT, foot_col)
    cv.rect(right, h - FOOT - (0 if phase else 2), foot_w, FOOT, foot_col)
    draw_silhouette(cv, shape, bx, by, bw, bh, col)
    # The facing notch: a white wedge with a dark rim, inside the body on the facing side.
    ncx, ncy = bx + bw / 2.0, by + bh / 2.0
    if direction == "u":
        tri = [(ncx - 7, by + bh * 0.3), (ncx + 7, by + bh * 0.3), (ncx, by + bh * 0.3 - 9)]
    elif direction == "d":
        tri = [(ncx - 7, by + bh * 0.72), (ncx + 7, by + bh * 0.72), (ncx, by + bh * 0.72 + 9)]
    else:
        tri = [(bx + bw * 0.78, ncy - 7), (bx + bw * 0.78, ncy + 7), (bx + bw * 0.78 + 9, ncy)]
    cx0 = sum(p[0] for p in tri) / 3.0
    cy0 = sum(p[1] for p in tri) / 3.0
    cv.polygon([(cx0 + (x - cx0) * 1.5, cy0 + (y - cy0) * 1.5) for x, y in tri], BLACK)
    cv.polygon(tri, WHITE)
    label = "E%d" % kind
    scale = max(1, min(3, (bw - 6) // qxart.text_size(label)[0]))
    label_y = by + bh * (0.62 if direction == "u" else 0.4)
    cv.text_centered(label, BLACK if kind == PALE_KIND else qxart.text_colour_on(col), scale=scale,
                     cx=bx + bw / 2.0 - (4 if direction == "r" else 0), cy=label_y)
    return cv


def enemy_entry(kind):
    w, h, _, frames = ENEMIES[kind]
    bx, by, bw, bh = body_box(kind)
    # The collision rectangle is in the role sprite's local coordinates (origin bottom left).
    rect = "{{%d,%d},{%d,%d}}" % (bx, h - by - bh, bw, bh)
    anchor = "{0.5,%.3f}" % (FOOT / 2.0 / h)
    sheet = "animation/enemy/e%d-animation.plist" % kind
    walk = "%d" % frames if kind == 2 else "%d,%d,%d" % (frames, frames, frames)
    return {"animation": {"pvrfile": sheet, "pvffile": sheet, "prefix": "e%d" % kind, "walkcount": walk,
                          "movefre": MOVE_FRE, "anchorpoint": anchor, "collisionrect": rect}}


def write_enemies(default):
    folder = os.path.join(default, "animation", "enemy")
    info = {}
    for kind in range(len(ENEMIES)):
        frames = ENEMIES[kind][3]
        sheet = [("e%d-%s-%d.png" % (kind, d, i), enemy_frame(kind, d, i)) for d in ("u", "d", "r")
                 for i in range(frames)]
        qxart.write_sheet(folder, "e%d-animation" % kind, sheet)
        info[str(kind)] = enemy_entry(kind)
    stars = []
    for i in range(3):
        cv = qxart.Canvas(44, 20)
        for j in range(3):
            a = math.pi * 2 * (j / 3.0 + i / 9.0)
            x, y = 22 + math.cos(a) * 16, 10 + math.sin(a) * 5
            cv.polygon([(x, y - 5), (x + 2, y - 1), (x + 6, y), (x + 2, y + 1), (x, y + 5), (x - 2, y + 1),
                        (x - 6, y), (x - 2, y - 1)], (250, 230, 60, 255))
        stars.append(("xy-%d.png" % i, cv))
    qxart.write_sheet(folder, "xy-animation", stars)
    ui = os.path.join(default, "ui_config")
    os.makedirs(ui, exist_ok=True)
    with open(os.path.join(ui, "EnemyAnimationInfo.json"), "w") as f:
        json.dump(info, f, indent=1, sort_keys=True)


# ---- towers ----------------------------------------------------------------------------------

# Kind -> (frame width, frame height, anchor y as in the towers' code, shape).
TOWERS = [
    (80, 110, 0.27, "arrow"), (80, 120, 0.27, "spire"), (90, 100, 0.386, "dome"), (96, 96, 0.23, "cannon"),
    (100, 90, 0.16, "brazier"), (80, 120, 0.21, "flag"), (80, 100, 0.214, "bottle"), (100, 120, 0.347, "bow"),
]
CROSSBOW_DIRS = {"u": 90, "lu": 135, "ld": 225}


def tower_colour(kind):
    return qxart.hue(kind, len(TOWERS), sat=0.7, val=0.8)


def tower_frame(kind, level, glow=0.0, direction="u", tag=""):
    """One picture of tower `kind` at `level` (0-2). `glow` (0-1) brightens it for the attack
    frames; `direction` turns the crossbow's bow."""
    w, h, ay, shape = TOWERS[kind]
    col = tower_colour(kind)
    if glow:
        col = tuple(min(255, int(c + (255 - c) * glow * 0.6)) for c in col[:3]) + (255,)
    edge = qxart.darker(col)
    cv = qxart.Canvas(w, h)
    ground = h - int(h * ay)  # the anchor's row, top row first
    cx = w / 2.0
    # Base plate on the ground, then the body from the ground up.
    cv.ellipse(cx, ground, w * 0.45, 8, (70, 60, 50, 255))
    top = 14
    bw = w * (0.5 + 0.08 * level)
    if shape == "arrow":
        cv.rect(cx - bw / 2, top + 14, bw, ground - top - 14, edge).rect(cx - bw / 2 + 3, top + 17, bw - 6, ground - top - 20, col)
        cv.polygon([(cx - bw / 2 - 6, top + 16), (cx + bw / 2 + 6, top + 16), (cx, top)], edge)
    elif shape == "spire":
        cv.polygon([(cx - bw / 2, ground), (cx + bw / 2, ground), (cx + 6, top), (cx - 6, top)], edge)
        cv.polygon([(cx - bw / 2 + 4, ground - 2), (cx + bw / 2 - 4, ground - 2), (cx + 3, top + 4), (cx - 3, top + 4)], col)
        cv.disc(cx, top + 4, 7 + 4 * glow, (250, 250, 120, 255))
    elif shape == "dome":
        cv.rect(cx - bw / 2, ground - 30, bw, 30, edge).rect(cx - bw / 2 + 3, ground - 28, bw - 6, 26, col)
        cv.disc(cx, ground - 30, bw / 2, edge).disc(cx, ground - 30, bw / 2 - 3, col)
    elif shape == "cannon":
        cv.rect(cx - bw / 2, ground - 34, bw, 34, edge).rect(cx - bw / 2 + 3, ground - 32, bw - 6, 30, col)
        cv.line(cx, ground - 34, cx + bw * 0.45, top + 8, edge, 12)
    elif shape == "brazier":
        cv.polygon([(cx - bw / 2, ground - 34), (cx + bw / 2, ground - 34), (cx + bw / 3, ground), (cx - bw / 3, ground)], edge)
        cv.polygon([(cx - bw / 2 + 4, ground - 32), (cx + bw / 2 - 4, ground - 32), (cx + bw / 3 - 3, ground - 2),
                    (cx - bw / 3 + 3, ground - 2)], col)
        flame = (250, 150 + int(80 * glow), 40, 255)
        cv.polygon([(cx - bw / 3, ground - 34), (cx + bw / 3, ground - 34), (cx, top)], flame)
    elif shape == "flag":
        cv.rect(cx - 3, top, 6, ground - top, edge)
        wave = int(6 * glow)
        cv.polygon([(cx + 3, top), (cx + 3 + bw * 0.7, top + 10 + wave), (cx + 3, top + 24)], col)
        cv.rect(cx - bw / 2, ground - 16, bw, 16, edge).rect(cx - bw / 2 + 2, ground - 14, bw - 4, 12, col)
    elif shape == "bottle":
        cv.disc(cx, ground - bw / 2, bw / 2, edge).disc(cx, ground - bw / 2, bw / 2 - 3, col)
        cv.rect(cx - 7, top, 14, ground - bw - top + 6, edge).rect(cx - 4, top + 2, 8, ground - bw - top + 4, col)
        cv.disc(cx + bw * 0.15, ground - bw * 0.6, 4 + 3 * glow, (120, 255, 80, 255))
    elif shape == "bow":
        cy = ground - 40
        cv.rect(cx - bw / 2, ground - 20, bw, 20, edge).rect(cx - bw / 2 + 2, ground - 18, bw - 4, 16, col)
        a = math.radians(CROSSBOW_DIRS[direction])
        dx, dy = math.cos(a), -math.sin(a)
        tip = (cx + dx * 24, cy + dy * 24)
        px, py = -dy, dx
        cv.line(cx - dx * 4 + px * 20, cy - dy * 4 + py * 20, cx + dx * 8, cy + dy * 8, edge, 3)
        cv.line(cx - dx * 4 - px * 20, cy - dy * 4 - py * 20, cx + dx * 8, cy + dy * 8, edge, 3)
        cv.line(cx - dx * 16, cy - dy * 16, tip[0], tip[1], BLACK, 7)
        cv.polygon([(tip[0] + dx * 14, tip[1] + dy * 14), (tip[0] + px * 9, tip[1] + py * 9),
                    (tip[0] - px * 9, tip[1] - py * 9)], WHITE)
    label = "T%d" % kind + tag
    cv.text_centered(label, qxart.text_colour_on(col), scale=2, cx=cx, cy=ground - 12)
    # Level pips on the base plate.
    for i in range(level + 1):
        cv.disc(cx + (i - level / 2.0) * 12, ground + 2, 4, (255, 230, 60, 255))
    return cv


def tower_sheet(kind):
    frames = []
    for lv in range(3):
        if kind == 0:
            frames += [("t0-l%d-%d.png" % (lv, i), tower_frame(0, lv, i / 2.0)) for i in range(3)]
        elif kind == 1:
            frames += [("t1-l%d-%d.png" % (lv, i), tower_frame(1, lv, (i % 3) / 4.0)) for i in range(6)]
            frames += [("t1-lk%d-%d.png" % (lv, i), tower_frame(1, lv, 0.5 + i / 6.0, tag="!")) for i in range(4)]
        elif kind == 2:
            frames += [("t2-l%d-%d.png" % (lv, i), tower_frame(2, lv, i / 5.0)) for i in range(6)]
        elif kind == 3:
            frames += [("t3-l%d-%d.png" % (lv, i), tower_frame(3, lv, i / 2.0)) for i in range(3)]
        elif kind == 4:
            frames += [("t4-l%d-%d.png" % (lv, i), tower_frame(4, lv, (i % 3) / 2.0)) for i in range(6)]
        elif kind == 5:
            frames += [("t5-l%d-%d.png" % (lv, i), tower_frame(5, lv, i / 3.0)) for i in range(4)]
        elif kind == 6:
            frames += [("t6-l%d-%d.png" % (lv, i), tower_frame(6, lv, i / 4.0)) for i in range(3)]
            frames += [("t6-kl%d-%d.png" % (lv, i), tower_frame(6, lv, 0.5 + i / 10.0, tag="!")) for i in range(6)]
        elif kind == 7:
            for d in ("u", "lu", "ld"):
                frames += [("t7-%s-l%d-%d.png" % (d, lv, i), tower_frame(7, lv, i / 3.0, d)) for i in range(4)]
    if kind == 6:
        # The poison shot (pointing right) and its splash.
        shot = qxart.Canvas(40, 24)
        shot.ellipse(24, 12, 15, 10, (60, 160, 40, 255)).ellipse(26, 12, 10, 6, (150, 250, 90, 255))
        shot.polygon([(2, 12), (14, 6), (14, 18)], (60, 160, 40, 255))
        frames.append(("t6-k-0.png", shot))
        for i in range(1, 7):
            cv = qxart.Canvas(100, 80)
            r = 10 + i * 6
            cv.ellipse(50, 62, r * 1.2, r * 0.5, (80, 200, 60, 200 - i * 20))
            for j in range(5):
                a = math.pi * (0.1 + 0.2 * j)
                cv.disc(50 + math.cos(a) * r * 1.1, 62 - math.sin(a) * r * 0.9, 4, (150, 250, 90, 255))
            frames.append(("t6-k-%d.png" % i, cv))
    return frames


def write_towers(default):
    folder = os.path.join(default, "animation", "tower")
    for kind in range(len(TOWERS)):
        qxart.write_sheet(folder, "t%d-animation" % kind, tower_sheet(kind))
    # Upgrade flash: a rising arrow.
    up = []
    for i in range(4):
        cv = qxart.Canvas(80, 100)
        y = 70 - i * 14
        cv.polygon([(40, y - 30), (64, y), (50, y), (50, y + 24), (30, y + 24), (30, y), (16, y)], (255, 240, 90, 220))
        cv.text_centered("UP", BLACK, scale=2, cy=y + 4)
        up.append(("up-%d.png" % i, cv))
    qxart.write_sheet(folder, "up-animation", up)
    # Freeze shot and its burst.
    froze = [("frozen.png", qxart.label_tile("frozen", 28, 28, label="", colour=(150, 220, 255, 255), shape="diamond"))]
    for i in range(5):
        froze.append(("pj-%d.png" % i, qxart.ring_tile(40 + i * 14, (170, 230, 255, 255), 4, 60 - i * 10)))
    qxart.write_sheet(folder, "froze-animation", froze)
    # Shell and blast of the earth tower.
    boom = []
    for lv in range(3):
        ball = qxart.Canvas(22, 22)
        ball.disc(11, 11, 8 + lv, BLACK).disc(9, 9, 3, (200, 200, 200, 255))
        boom.append(("t3-ball-l%d.png" % lv, ball))
        for i in range(6):
            cv = qxart.Canvas(120, 120)
            r = 12 + i * 9 + lv * 3
            cv.disc(60, 85, r, (250, 140 + i * 15, 40, 230 - i * 30)).disc(60, 85, r * 0.5, (255, 240, 150, 230 - i * 30))
            boom.append(("t3-k-l%d-%d.png" % (lv, i), cv))
    qxart.write_sheet(folder, "t3-k-animation", boom, sheet_width=2048)
    # Fire rings: A lies on the ground (266 px: scaled by range / 160 x 1.2 it spans the range),
    # B is the flame column over the tower.
    fire = []
    for i in range(6):
        fire.append(("t4-k-0-%d.png" % i, qxart.ring_tile(266, (250, 110 + i * 20, 30, 255), 10 + (i % 3) * 3, 40)))
    for i in range(6):
        cv = qxart.Canvas(120, 160)
        hgt = 60 + (i % 3) * 25
        cv.polygon([(20, 108), (100, 108), (60 + (i % 2) * 10 - 5, 108 - hgt)], (250, 120 + i * 15, 30, 200))
        fire.append(("t4-k-1-%d.png" % i, cv))
    qxart.write_sheet(folder, "t4-k-animation", fire, sheet_width=2048)
    # Coin rain icon: a coin turning.
    money = []
    for i in range(6):
        cv = qxart.Canvas(26, 26)
        rx = max(2, int(11 * abs(math.cos(math.pi * i / 6))))
        cv.ellipse(13, 13, rx, 11, (200, 150, 20, 255)).ellipse(13, 13, max(1, rx - 3), 8, (250, 215, 60, 255))
        money.append(("towerMoney-%d.png" % i, cv))
    qxart.write_sheet(folder, "towerMoney-animation", money)


# ---- projectiles, bolts and the rest -----------------------------------------------------------

# Enemy particles: name -> (loops, overrides of qxart.write_particle).
ENEMY_PARTICLES = {
    "attack-buff": (False, dict(maxParticles=10, duration=0.15, particleLifespan=0.3, particleLifespanVariance=0.1,
                                speed=90.0, startColorRed=1.0, startColorGreen=0.9, startColorBlue=0.4)),
    "hero-attack-1": (False, dict(maxParticles=10, duration=0.15, particleLifespan=0.3, startColorRed=1.0,
                                  startColorGreen=0.4, startColorBlue=0.3)),
    "hero-attack-2": (False, dict(maxParticles=10, duration=0.15, particleLifespan=0.3, startColorRed=0.4,
                                  startColorGreen=0.6, startColorBlue=1.0)),
    "hero-attack-3": (False, dict(maxParticles=10, duration=0.15, particleLifespan=0.3, startColorRed=0.9,
                                  startColorGreen=0.9, startColorBlue=0.9)),
    "enemy-fire": (False, dict(maxParticles=14, duration=1.0, particleLifespan=0.5, angle=90.0, angleVariance=20.0,
                               speed=50.0, startColorRed=1.0, startColorGreen=0.5, startColorBlue=0.1)),
    "enemy-poison": (False, dict(maxParticles=12, duration=1.0, particleLifespan=0.6, angle=90.0, angleVariance=40.0,
                                 speed=30.0, startColorRed=0.4, startColorGreen=0.9, startColorBlue=0.2)),
    "froze": (True, dict(maxParticles=10, particleLifespan=0.6, speed=15.0, startColorRed=0.7, startColorGreen=0.9,
                         startColorBlue=1.0)),
    "enemy-enter": (False, dict(maxParticles=16, duration=0.3, particleLifespan=0.4)),
    "enemy-exit": (False, dict(maxParticles=16, duration=0.3, particleLifespan=0.4)),
    "die": (False, dict(maxParticles=16, duration=0.3, particleLifespan=0.5, angle=90.0, angleVariance=30.0)),
    "enemy-die": (False, dict(maxParticles=20, duration=0.3, particleLifespan=0.5, speed=90.0)),
    "boss-die": (False, dict(maxParticles=40, duration=0.5, particleLifespan=0.7, speed=140.0)),
}


def write_particles(default):
    folder = os.path.join(default, "particle")
    qxart.write_dot_texture(folder)
    for name, (loops, overrides) in sorted(ENEMY_PARTICLES.items()):
        qxart.write_particle(folder, name, loops, **overrides)


def write_pictures(default):
    anim = os.path.join(default, "animation")
    os.makedirs(anim, exist_ok=True)
    shadow = qxart.Canvas(60, 22)
    shadow.ellipse(30, 11, 28, 10, (0, 0, 0, 160))
    shadow.save(os.path.join(anim, "flyShadow.png"))
    bolt = qxart.Canvas(24, 128)
    pts = [(12, 0), (4, 30), (18, 56), (6, 86), (16, 108), (12, 128)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        bolt.line(x0, y0, x1, y1, (160, 200, 255, 255), 6).line(x0, y0, x1, y1, WHITE, 2)
    bolt.save(os.path.join(anim, "lighting.png"))
    point = qxart.Canvas(32, 32)
    point.disc(16, 16, 15, (140, 190, 255, 120)).disc(16, 16, 8, WHITE)
    point.save(os.path.join(anim, "lightingPt.png"))
    for lv in range(3):
        # Arrows point left; their tips are at the left edge.
        w = 34 + lv * 4
        arrow = qxart.Canvas(w, 12)
        arrow.rect(8, 5, w - 12, 2, (120, 80, 40, 255))
        arrow.polygon([(0, 6), (10, 1), (10, 11)], (220, 220, 230, 255))
        arrow.polygon([(w - 8, 6), (w, 0), (w, 4)], (250, 60, 60, 255)).polygon([(w - 8, 6), (w, 12), (w, 8)], (250, 60, 60, 255))
        arrow.save(os.path.join(anim, "array-%d.png" % lv))
        w = 56 + lv * 6
        quarrel = qxart.Canvas(w, 14)
        quarrel.rect(10, 5, w - 12, 4, (90, 60, 30, 255))
        quarrel.polygon([(0, 7), (14, 0), (14, 14)], (200, 230, 255, 255))
        quarrel.rect(w - 10, 2, 8, 10, (60, 120, 250, 255))
        quarrel.save(os.path.join(anim, "junuArray-%d.png" % lv))
    digits = os.path.join(default, "image", "godNumber.png")
    if not os.path.exists(digits):
        cv = qxart.Canvas(990, 100)
        for d in range(10):
            cv.text_centered(str(d), (255, 230, 80, 255), scale=12, cx=d * 99 + 49.5, cy=50)
            cv.text_centered(str(d), (255, 250, 200, 255), scale=11, cx=d * 99 + 49.5, cy=50)
        cv.save(digits)


# ---- the units' frames in the battle HUD's sheet group -------------------------------------------

HUD_GROUP = 17
ELEMENT_ICONS = {"hud_tower_jin": ("JIN", (230, 200, 60, 255)), "hud_tower_mu": ("MU", (70, 170, 60, 255)),
                 "hud_tower_shui": ("SH", (60, 130, 230, 255)), "hud_tower_huo": ("HUO", (230, 80, 40, 255)),
                 "hud_tower_tu": ("TU", (160, 110, 60, 255))}


def hud_frame(name):
    """The units' own frames of the HUD group; None for the others (the placeholder tiles)."""
    if name == "attackRange":
        return qxart.ring_tile(200, (255, 250, 220, 230), 5, 40)
    if name in ELEMENT_ICONS:
        label, colour = ELEMENT_ICONS[name]
        return qxart.label_tile(name, 26, 26, label, colour, shape="disc")
    if name == "extern_state_qizhi":
        return qxart.label_tile(name, 26, 26, "FLG", (200, 60, 200, 255), shape="diamond")
    if name == "health-o":
        return qxart.Canvas(40, 6, BLACK).rect(1, 1, 38, 4, (90, 20, 20, 255))
    if name == "health-i":
        return qxart.Canvas(38, 4, (60, 220, 60, 255))
    return None


def write_hud_group(default):
    qxart.redraw_groups(os.path.join(default, "image"), base.GROUPS, [HUD_GROUP], hud_frame, base.SIZES,
                        base.LABELS, base.SHEET_WIDTH)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    write_enemies(default)
    write_towers(default)
    write_pictures(default)
    write_particles(default)
    write_hud_group(default)
    with open(os.path.join(default, ".unit_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
