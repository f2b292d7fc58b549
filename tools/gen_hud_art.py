#!/usr/bin/env python3
"""Writes the battle HUD's placeholder art into a staged `default` folder, after the placeholder
art (and, when present, the units' art) has written the sheet groups.

- Sheet group 17 (image/hud_images-0, -1) written again with the same frames in the same sheets,
  the HUD's own frames drawn for what they are: round buttons in their own colours with their
  labels ("BACK", "PAUSE", "GO", "x1", "x1.5", "x2", "CTRL", "CALL"), the counter icons ("GOLD",
  "WAVE", "HP", "HON") on the dark counter plate, the warning icons, the build menu's hollow item
  frames, the hero house, the sell and upgrade buttons, the turning place marker and selection
  ring, the see-through cooling masks and charge fill, the charge pointer, the player skill's
  button, deity and drum. The units' frames of the group are drawn as tools/gen_unit_art.py draws
  them; every other frame keeps the shared labelled tile.
- Sheet group 20 (image/tutorial_images): the parchment dialogue box and its arrow.
- animation/liuxing-animation.plist (+ .png): the meteor's fall `liuxing0_0`..`liuxing0_7` (a
  fireball with a flickering tail, the ball low in the frame where the anchor is) and its
  explosion `liuxing1_0`..`liuxing1_4` (a growing burst).
- image/godNumber.png (990 x 100, digits 0-9 in cells of 99 x 100) unless already made.

Usage: gen_hud_art.py <staged default folder>
"""
import math
import os
import sys

import gen_placeholder_art as base
import gen_unit_art as units
import qxart

HUD_GROUP = 17
TUTORIAL_GROUP = 20
PLATE = (48, 36, 28, 230)
PLATE_EDGE = (190, 150, 80, 255)
GOLD = (250, 210, 60, 255)
SHADE = (0, 0, 0, 150)

# Round buttons and icons: label, colour, shape.
BUTTONS = {
    "hud_btn_back": ("BACK", (200, 60, 50, 255), "disc"),
    "hud_btn_pause": ("PAUSE", (230, 150, 40, 255), "disc"),
    "hud_btn_go_on": ("GO", (60, 180, 70, 255), "disc"),
    "hud_btn_progress": ("x1", (70, 110, 200, 255), "disc"),
    "hud_btn_progressx1": ("x1.5", (40, 190, 200, 255), "disc"),
    "hud_btn_progressx2": ("x2", (170, 70, 200, 255), "disc"),
    "hud_btn_control": ("CTRL", (130, 130, 140, 255), "disc"),
    "hud_army_btn": ("CALL", (210, 50, 40, 255), "disc"),
    "hud_coin": ("GOLD", (240, 200, 40, 255), "disc"),
    "hud_wave": ("WAVE", (70, 140, 220, 255), "disc"),
    "hud_hp": ("HP", (220, 60, 70, 255), "disc"),
    "hud_honor": ("HON", (180, 90, 210, 255), "disc"),
    "hud_enemy_hide_flag": ("HIDE", (120, 120, 150, 255), "diamond"),
    "hud_enemy_fly_flag": ("FLY", (90, 190, 240, 255), "triangle"),
    "hud_hero_house": ("HOUSE", (170, 110, 60, 255), "hexagon"),
    "hud_sell_btn": ("SELL", (230, 130, 40, 255), "round"),
    "hud_upgrade_Btn": ("UP", (70, 170, 80, 255), "round"),
    "godSkillButton": ("DRUM", (220, 70, 40, 255), "disc"),
    "godSkillButton_s": ("WAIT", (110, 110, 110, 255), "disc"),
    "godComing": ("GOD", (250, 220, 120, 255), "disc"),
}


def size_of(name):
    return base.SIZES.get(name, (64, 64))


def plate(w, h, fill=PLATE, edge=PLATE_EDGE, t=3):
    cv = qxart.Canvas(w, h)
    r = min(w, h) / 3.0
    for colour, inset in ((edge, 0), (fill, t)):
        cv.rect(r, inset, w - 2 * r, h - 2 * inset, colour).rect(inset, r, w - 2 * inset, h - 2 * r, colour)
        for cx, cy in ((r, r), (w - r, r), (r, h - r), (w - r, h - r)):
            cv.disc(cx, cy, r - inset, colour)
    return cv


def hollow(w, h, edge, t=4):
    return qxart.Canvas(w, h).frame(0, 0, w, h, edge, t)


def shade_disc(w, h, colour=SHADE):
    cv = qxart.Canvas(w, h)
    cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0, colour)
    return cv


def turning_ring(w, h, i, n, colour):
    """A ring with a spark at step i of n, so the frames turn when played in order."""
    cv = qxart.Canvas(w, h)
    r = min(w, h) / 2.0 - 4
    cv.ring(w / 2.0, h / 2.0, r, colour, 4)
    a = 2 * math.pi * i / n
    cv.disc(w / 2.0 + r * math.cos(a), h / 2.0 - r * math.sin(a), 5, (255, 255, 255, 255))
    return cv


def place_marker(w, h, i):
    """The place marker: a yellow oval whose notch walks round it over the six frames."""
    cv = qxart.Canvas(w, h)
    cv.ellipse(w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, (250, 220, 60, 255))
    cv.ellipse(w / 2.0, h / 2.0, w / 2.0 - 5, h / 2.0 - 5, (0, 0, 0, 0))
    a = 2 * math.pi * i / 6
    cv.disc(w / 2.0 + (w / 2.0 - 3) * math.cos(a), h / 2.0 - (h / 2.0 - 3) * math.sin(a), 5, (255, 255, 255, 255))
    return cv


def drum(w, h, label, face):
    cv = qxart.Canvas(w, h)
    cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0, (110, 50, 30, 255))
    cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0 - 14, face)
    cv.ring(w / 2.0, h / 2.0, min(w, h) / 2.0 - 30, (150, 80, 40, 255), 4)
    cv.text_centered(label, (80, 30, 10, 255), box=(w, h))
    return cv


def hud_frame(name):
    """The HUD's own frames of its group, then the units' ones; None for the labelled tiles."""
    w, h = size_of(name)
    if name in BUTTONS:
        label, colour, shape = BUTTONS[name]
        return qxart.label_tile(name, w, h, label, colour, shape=shape)
    if name in ("hud_bg", "dataBox"):
        return plate(w, h)
    if name in ("hud_army_mask", "skillMask"):
        return shade_disc(w, h)
    if name == "godTimeShow":
        return shade_disc(w, h, (255, 220, 60, 110))
    if name == "godTimeSet":
        cv = qxart.Canvas(w, h)
        cv.rect(w / 2.0 - 3, 0, 6, h / 2.0, (40, 20, 10, 255)).rect(w / 2.0 - 1, 2, 2, h / 2.0 - 4, (255, 255, 255, 255))
        return cv
    if name == "godArmsFace":
        return drum(w, h, "DRUM", (235, 200, 140, 255))
    if name == "godArmsFace_s":
        return drum(w, h, "BEAT", (255, 235, 170, 255))
    if name == "towerItem":
        return hollow(w, h, (150, 160, 180, 255))
    if name == "towerItem_s":
        return hollow(w, h, GOLD, 5)
    if name.startswith("towerplace") and name[len("towerplace"):].isdigit():
        return place_marker(w, h, int(name[len("towerplace"):]))
    if name.startswith("headRound") and name[len("headRound"):].isdigit():
        return turning_ring(w, h, int(name[len("headRound"):]), 12, GOLD)
    return units.hud_frame(name)


def tutorial_frame(name):
    w, h = size_of(name)
    if name == "tutorial_dialog_bg":
        return plate(w, h, (240, 222, 176, 250), (120, 80, 40, 255), 5)
    if name == "tutorial_dialog_arror":
        cv = qxart.Canvas(w, h)
        cv.polygon([(0, 0), (w, 0), (w / 2.0, h)], (120, 80, 40, 255))
        return cv
    return None


def special(name):
    return hud_frame(name) or tutorial_frame(name)


def meteor(i):
    """Fall frame i: the ball near the bottom (anchor 0.152), the tail above it flickering."""
    w, h = 60, 160
    cv = qxart.Canvas(w, h)
    ball_y = h * (1 - 0.152) - 6
    flicker = 4 if i % 2 else 0
    for k in range(10):
        t = k / 10.0
        cv.disc(w / 2.0 + math.sin(i + k) * 2, ball_y - t * (h * 0.75), 14 * (1 - t) + 2 + flicker * (1 - t),
                (255, int(200 - 120 * t), 40, int(220 * (1 - t)) + 30))
    cv.disc(w / 2.0, ball_y, 16, (255, 240, 180, 255))
    cv.disc(w / 2.0, ball_y, 9, (255, 255, 255, 255))
    return cv


def blast(i):
    """Explosion frame i of 5: a burst that grows and fades."""
    w = h = 180
    cv = qxart.Canvas(w, h)
    cx, cy = w / 2.0, h * (1 - 0.233)
    r = 20 + 16 * i
    alpha = 255 - 40 * i
    cv.disc(cx, cy, r, (230, 90, 30, alpha))
    cv.disc(cx, cy, r * 0.7, (255, 190, 60, alpha))
    cv.disc(cx, cy, r * 0.35, (255, 250, 210, alpha))
    return cv


def write_digits(default):
    path = os.path.join(default, "image", "godNumber.png")
    if os.path.exists(path):
        return
    cv = qxart.Canvas(990, 100)
    for d in range(10):
        cv.text_centered(str(d), (255, 230, 80, 255), scale=12, cx=d * 99 + 49.5, cy=50)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    cv.save(path)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    qxart.redraw_groups(os.path.join(default, "image"), base.GROUPS, [HUD_GROUP, TUTORIAL_GROUP], special,
                        base.SIZES, base.LABELS, base.SHEET_WIDTH)
    qxart.write_sheet(os.path.join(default, "animation"), "liuxing-animation",
                      [("liuxing0_%d.png" % i, meteor(i)) for i in range(8)] +
                      [("liuxing1_%d.png" % i, blast(i)) for i in range(5)])
    write_digits(default)
    with open(os.path.join(default, ".hud_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
