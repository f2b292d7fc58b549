#!/usr/bin/env python3
"""Writes the placeholder art of the battle's flow screens and map objects into a staged
`default` folder, after tools/gen_placeholder_art.py has written every sheet group.

- The sheets of group 18 (gv_images-0, gv_images-1: the victory screen) are written again with
  the same frames, drawn for what they are: the portrait stencil and its ring, the best hero's
  star, the reward box opening in nine frames (closed, lid rising, open with its glow), the
  reward panel, the box's plate, its lock plate and padlock.
- image/pause_box_bg.png (640 x 420), image/gamefail_bg.png (912 x 380), image/victory_bg.png
  (600 x 380, with the captions of its three numbers) and image/victory_title.png: the
  backgrounds of the pause box, the failure box and the score view.
- gv_shareBtn.png at the folder's top, the victory's share button (read as a bare file).
- image/barrier/barrier<id>.png for every kind of data/barrierInfo.plist, labelled "B<id>",
  wider and taller the more tower places' worth of hit points it has (anchor bottom centre).
- image/pickup_pro.plist (+ .png): the pickups "SPD", "ATK", "HON" (with their backgrounds),
  the gold pickup and the gift frames gift0..gift5; image/blessingStone.png.

Usage: gen_battle_flow_art.py <staged default folder>
"""
import math
import os
import plistlib
import sys

import gen_placeholder_art as base
import qxart

PANEL = (46, 40, 36, 240)
PANEL_EDGE = (190, 150, 80, 255)
GOLD = (250, 210, 60, 255)
WOOD = (150, 95, 45, 255)
WOOD_DARK = (90, 55, 25, 255)
IRON = (120, 120, 130, 255)
WHITE = (255, 255, 255, 255)
RED = (200, 50, 40, 255)
GREEN = (60, 190, 80, 255)
BLUE = (60, 130, 230, 255)

SIZES = {
    "gv_hero_bg": (130, 150), "gv_hero_mask": (150, 170), "gv_hero_star": (16, 16), "gv_bg": (700, 300),
    "gv_proBg": (160, 160), "gv_box_lock": (120, 112), "gv_lock": (48, 56),
}
for _i in range(9):
    SIZES["gv_reward_box_%d" % _i] = (120, 110)


def panel(w, h, fill=PANEL, edge=PANEL_EDGE, t=6):
    return qxart.Canvas(w, h, edge).rect(t, t, w - 2 * t, h - 2 * t, fill)


def title_bar(cv, text, colour, y=10, h=44):
    cv.rect(40, y, cv.w - 80, h, qxart.darker(colour, 0.8))
    cv.frame(40, y, cv.w - 80, h, GOLD, 3)
    cv.text_centered(text, WHITE, cy=y + h / 2.0, box=(cv.w - 100, h))
    return cv


def star(size, colour):
    cv = qxart.Canvas(size, size)
    c, r = size / 2.0, size / 2.0 - 1
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((c + rr * math.cos(a), c - rr * math.sin(a)))
    return cv.polygon(pts, colour)


def chest(w, h, lift):
    """The reward box; `lift` 0..1 raises the lid, and from 0.6 a glow rises out of it."""
    cv = qxart.Canvas(w, h)
    bx, by, bw, bh = 14, h * 0.45, w - 28, h * 0.5
    if lift > 0.5:
        glow = int(40 + 50 * lift)
        cv.disc(w / 2.0, by, glow * 0.6, (255, 240, 150, 200))
    cv.rect(bx, by, bw, bh, WOOD_DARK).rect(bx + 3, by + 3, bw - 6, bh - 6, WOOD)
    cv.rect(bx, by + bh * 0.35, bw, 6, GOLD)
    lid_h = h * 0.22
    lid_y = by - lid_h - lift * h * 0.3
    cv.rect(bx - 2, lid_y, bw + 4, lid_h, WOOD_DARK).rect(bx + 1, lid_y + 3, bw - 2, lid_h - 6, WOOD)
    cv.rect(w / 2.0 - 6, by - 4 if lift == 0 else by + 2, 12, 14, GOLD)
    if lift == 0:
        cv.text_centered("BOX", WHITE, cy=by + bh * 0.7, box=(bw, bh * 0.5))
    elif lift >= 1:
        cv.text_centered("OPEN", WHITE, cy=by + bh * 0.7, box=(bw, bh * 0.5))
    return cv


def group_frame(name):
    w, h = SIZES.get(name) or base.SIZES.get(name, (64, 64))
    if name == "gv_hero_bg":
        cv = qxart.Canvas(w, h)
        cv.ellipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0, WHITE)
        return cv
    if name == "gv_hero_mask":
        cv = qxart.Canvas(w, h)
        for t in range(8):
            cv.ellipse(w / 2.0, h / 2.0, w / 2.0 - t, h / 2.0 - t, PANEL_EDGE if t < 6 else GOLD)
        # Hollow inside, so the portrait under the ring shows.
        inner = qxart.Canvas(w - 20, h - 20)
        for yy in range(inner.h):
            for xx in range(inner.w):
                dx, dy = (xx - inner.w / 2.0) / (inner.w / 2.0), (yy - inner.h / 2.0) / (inner.h / 2.0)
                if dx * dx + dy * dy <= 1.0:
                    i = ((yy + 10) * w + xx + 10) * 4
                    cv.px[i:i + 4] = bytes((0, 0, 0, 0))
        cv.rect(30, h - 30, w - 60, 22, (30, 24, 20, 230))
        return cv
    if name == "gv_hero_star":
        return star(w, GOLD)
    if name.startswith("gv_reward_box_"):
        k = int(name[len("gv_reward_box_"):])
        return chest(w, h, min(1.0, k / 6.0))
    if name == "gv_bg":
        cv = panel(w, h)
        return title_bar(cv, "REWARDS", (120, 60, 30, 255))
    if name == "gv_proBg":
        cv = qxart.Canvas(w, h)
        cv.disc(w / 2.0, h / 2.0, w / 2.0 - 2, (255, 230, 150, 60))
        cv.ring(w / 2.0, h / 2.0, w / 2.0 - 2, PANEL_EDGE, 3)
        return cv
    if name == "gv_box_lock":
        cv = qxart.Canvas(w, h, (20, 20, 26, 200))
        cv.frame(0, 0, w, h, IRON, 4)
        cv.line(4, 4, w - 4, h - 4, IRON, 6).line(w - 4, 4, 4, h - 4, IRON, 6)
        cv.text_centered("LOCKED", WHITE, cy=h - 14, box=(w, 20))
        return cv
    if name == "gv_lock":
        cv = qxart.Canvas(w, h)
        cv.ring(w / 2.0, h * 0.35, w * 0.3, IRON, 6)
        cv.rect(4, h * 0.4, w - 8, h * 0.55, GOLD).frame(4, h * 0.4, w - 8, h * 0.55, qxart.darker(GOLD), 3)
        cv.disc(w / 2.0, h * 0.65, 4, (40, 30, 20, 255))
        return cv
    return qxart.label_tile(name, w, h, base.LABELS.get(name))


def write_group_18(default_folder):
    sheets, names = base.GROUPS[18]
    qxart.write_group(os.path.join(default_folder, "image"), sheets, names, group_frame, base.SHEET_WIDTH)


def write_backgrounds(default_folder):
    image = os.path.join(default_folder, "image")
    pause = title_bar(panel(640, 420), "PAUSED", (70, 80, 120, 255))
    for y, text in ((164, "SFX"), (98, "MUSIC")):
        pause.text(40, 420 - y - 8, text, GOLD, 2)
    pause.save(os.path.join(image, "pause_box_bg.png"))

    fail = title_bar(panel(912, 380, (40, 28, 28, 240), (150, 60, 50, 255)), "DEFEAT", RED)
    # A broken wall in the middle: the castle fell.
    for k in range(7):
        x = 300 + k * 46
        top = 150 + (k * 37) % 60
        fail.rect(x, top, 40, 230 - top, (110, 100, 95, 255)).frame(x, top, 40, 230 - top, (70, 60, 55, 255), 3)
    fail.text_centered("THE CASTLE HAS FALLEN", (240, 200, 190, 255), cy=110, box=(600, 30))
    fail.save(os.path.join(image, "gamefail_bg.png"))

    victory = panel(600, 380, (40, 36, 30, 240), GOLD)
    for y, text in ((214, "HERO DMG"), (164, "TOTAL DMG"), (114, "HONOR")):
        victory.text(240, 380 - y - 10, text, PANEL_EDGE, 3)
    victory.save(os.path.join(image, "victory_bg.png"))

    ribbon = qxart.Canvas(360, 76)
    ribbon.polygon([(0, 14), (40, 14), (40, 62), (0, 62), (16, 38)], qxart.darker(RED, 0.7))
    ribbon.polygon([(360, 14), (320, 14), (320, 62), (360, 62), (344, 38)], qxart.darker(RED, 0.7))
    ribbon.rect(30, 4, 300, 60, RED).frame(30, 4, 300, 60, GOLD, 4)
    ribbon.text_centered("VICTORY", WHITE, cy=34, box=(280, 50))
    ribbon.save(os.path.join(image, "victory_title.png"))


def write_share_button(default_folder):
    cv = qxart.label_tile("gv_shareBtn", 280, 64, "", GREEN, shape="round")
    cv.save(os.path.join(default_folder, "gv_shareBtn.png"))


def write_barriers(default_folder):
    with open(os.path.join(default_folder, "data", "barrierInfo.plist"), "rb") as f:
        kinds = plistlib.load(f)
    folder = os.path.join(default_folder, "image", "barrier")
    os.makedirs(folder, exist_ok=True)
    for kind in sorted(kinds, key=int):
        hold = int(kinds[kind].get("place_hold", "1"))
        w, h = 60 + 14 * hold, 50 + 10 * hold
        colour = qxart.hue(int(kind), 67, sat=0.45, val=0.7)
        cv = qxart.label_tile("barrier%s" % kind, w, h, "B%s" % kind, colour, shape="hexagon" if hold > 2 else "rect")
        cv.save(os.path.join(folder, "barrier%s.png" % kind))


def pickup_frames():
    frames = [
        ("pickup_fastMoveBg.png", qxart.label_tile("pickup_fastMoveBg", 56, 56, "", BLUE, shape="disc")),
        ("pickup_fastMove.png", qxart.label_tile("pickup_fastMove", 40, 40, "SPD", (120, 190, 255, 255),
                                                 shape="diamond")),
        ("pickup_fastAttackBg.png", qxart.label_tile("pickup_fastAttackBg", 56, 56, "", RED, shape="disc")),
        ("pickup_fastAttack.png", qxart.label_tile("pickup_fastAttack", 40, 40, "ATK", (255, 150, 120, 255),
                                                   shape="diamond")),
        ("pickup_hornor.png", qxart.label_tile("pickup_hornor", 48, 48, "HON", GOLD, shape="hexagon")),
        ("pickup_gold.png", qxart.label_tile("pickup_gold", 44, 44, "GOLD", (230, 170, 30, 255), shape="disc")),
    ]
    for k in range(6):
        cv = qxart.label_tile("gift%d" % k, 48, 48, "G%d" % k, (200, 80 + 25 * k, 200 - 25 * k, 255), shape="round")
        frames.append(("gift%d.png" % k, cv))
    return frames


def write_pickups(default_folder):
    image = os.path.join(default_folder, "image")
    qxart.write_sheet(image, "pickup_pro", pickup_frames())
    qxart.label_tile("blessingStone", 48, 56, "BLESS", (170, 220, 240, 255), shape="hexagon").save(
        os.path.join(image, "blessingStone.png"))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    write_group_18(default)
    write_backgrounds(default)
    write_share_button(default)
    write_barriers(default)
    write_pickups(default)
    with open(os.path.join(default, ".battle_flow_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
