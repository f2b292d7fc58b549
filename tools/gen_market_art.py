#!/usr/bin/env python3
"""Writes the placeholder art of the city market, the smith, the shop with its lottery boards
and the achievements screen into a staged `default` folder, after tools/gen_placeholder_art.py
has written every sheet group.

- The sheets of the groups these screens draw from (0 the shared frames, for the market's
  hollow pop-up mask; 10 smith; 11 shop and lottery; 13 market; 16 achievements; 22 and 25 the
  smith's and the achievements' help pictures) are written again with the same frames in the
  same sheets, drawn for what they are: frames that lie over content are hollow, each mode's
  background has its own colour and caption, the lottery boards show their ring of places, the
  chest opens over eight frames, the help pictures are call-outs with their words. Frames not
  drawn here keep the shared labelled tiles.
- particle/shop-reroll.plist and particle/equipment-upgrade.plist (finite bursts) and
  particle/composeEffect.plist (an endless glow that the compose show recolours and removes).

Usage: gen_market_art.py <staged default folder>
"""
import os
import sys

import gen_placeholder_art as base
import qxart

PANEL = (58, 48, 40, 235)
EDGE = (170, 130, 70, 255)
GOLD = (250, 210, 60, 255)
WHITE = (250, 250, 250, 255)

GRADE_COLOURS = [(150, 150, 150, 255), (70, 180, 80, 255), (60, 120, 220, 255), (160, 80, 200, 255),
                 (230, 190, 40, 255)]

SIZES = {
    "pb_popup_box_mask": (960, 640), "pb_btn_0_s": (140, 52), "pb_close": (56, 56),
    "archive_btn_dis": (140, 52),
    "smith_enhanceBg": (920, 540), "smith_composeBg": (920, 540), "smith_sell_bg": (920, 540),
    "smith_showBtn0_s": (128, 106), "smith_showBtn1_s": (128, 56),
    "shop_typeBtn": (140, 52), "shop_typeBtn_selected": (150, 62), "shop_unit_free_video": (300, 120),
    "shop_raffle_hero_wenhao": (90, 90), "shop_raffle_pro_box": (90, 90),
    "archive_unit_flag": (84, 84), "archive_mer": (170, 38), "archive_zhongpin": (120, 56),
    "archive_shangpin": (120, 56), "archive_xianpin": (120, 56), "archive_unit_bg": (739, 106),
    "archive_gather_bg": (739, 168), "archive_flag_get": (72, 28), "archive_list_bg": (180, 470),
}
for _i in range(4):
    SIZES["smith_enhance_effect%d" % _i] = (160, 160)
for _i in range(8):
    SIZES["raffle_box_%d" % _i] = (90, 90)

# Help call-outs: the words they carry.
HELP_WORDS = {
    "smith_enhance_help0": "THE ITEM TO ENHANCE", "smith_enhance_help1": "ITS NEXT LEVEL",
    "smith_enhance_help2": "TAP AN ITEM OF THE STORE", "smith_enhance_help3": "THE HONOUR IT COSTS",
    "smith_compose_help0": "FIVE ITEMS OF ONE GRADE", "smith_compose_help2": "PUT THE ITEM IN",
    "smith_compose_help3": "TAKE IT OUT",
    "al_archive_help0": "THE REWARD", "al_archive_help1": "WHAT TO DO", "al_archive_help2": "CLAIM IT",
    "al_collect_help0": "PIECES HELD / NEEDED", "al_collect_help1": "THE REWARD", "al_collect_help2": "EXCHANGE",
}

REDRAWN_GROUPS = [0, 10, 11, 13, 16, 22, 25]


def panel(w, h, fill=PANEL, edge=EDGE, t=4):
    return qxart.Canvas(w, h, edge).rect(t, t, w - 2 * t, h - 2 * t, fill)


def hollow(w, h, edge, t=8):
    return qxart.Canvas(w, h).frame(0, 0, w, h, edge, t)


def caption(cv, text, colour=WHITE, scale=3, x=16, y=12):
    cv.text(x, y, text, colour, scale)
    return cv


def smith_background(w, h, fill, title):
    """A mode's panel: the slot area on the left, the store's well on the right."""
    cv = panel(w, h, fill, EDGE, 6)
    top = h - 45 - 388 - 8  # the grid stands at (548, 45), 355 x 388, in the game's y-up space
    cv.frame(540, top, 371, 404, qxart.darker(fill, 0.6), 4)
    cv.rect(544, top + 4, 363, 396, qxart.darker(fill, 0.75))
    return caption(cv, title, WHITE, 3, 20, h - 40)


def hammer(w, h, i):
    """A hammer stroke: the head swings down over the four frames."""
    cv = qxart.Canvas(w, h)
    angle_y = [20, 50, 90, 120][i]
    cv.line(w * 0.2, h * 0.85, w * 0.65, h - angle_y, (150, 100, 60, 255), 6)
    cv.rect(w * 0.55, h - angle_y - 18, 40, 30, (120, 120, 130, 255))
    if i >= 2:
        for k in range(6):
            cv.disc(w * 0.45 + 8 * k, h * 0.2 + (k % 3) * 6, 4, GOLD)
    cv.text_centered("IRON %d" % i, WHITE, box=(w, 24))
    return cv


def board(w, h, colour, title):
    """A lottery board: its ring of twelve places (the cells stand on them) and a caption."""
    cv = panel(w, h, qxart.darker(colour, 0.45), colour, 5)
    for i in range(12):
        if i <= 3:
            x, y = 13, 18 + 59 * i
        elif i <= 6:
            x, y = 13 + 59 * (i - 3), 195
        elif i <= 9:
            x, y = 190, 195 - 59 * (i - 6)
        else:
            x, y = 190 - 59 * (i - 9), 18
        cv.ring(x, h - y, 20, qxart.darker(colour, 0.8), 2)
    cv.text_centered(title, WHITE, cy=h * 0.22, box=(w * 0.6, 20))
    return cv


def chest(w, h, i):
    """The item board's chest, its lid rising over the frames 0-7."""
    cv = qxart.Canvas(w, h)
    lid = min(i, 5) * 6
    cv.rect(10, h * 0.45, w - 20, h * 0.45, (150, 90, 40, 255)).frame(10, h * 0.45, w - 20, h * 0.45, GOLD, 3)
    cv.rect(6, h * 0.28 - lid, w - 12, h * 0.18, (170, 110, 50, 255))
    if i >= 4:
        cv.disc(w / 2.0, h * 0.4, 10 + 2 * (i - 4), (255, 240, 150, 200))
    cv.text_centered("BOX%d" % i, WHITE, cy=h * 0.7, box=(w * 0.8, 16))
    return cv


def callout(name, words):
    w, h = 260, 90
    cv = panel(w, h, (30, 60, 90, 235), GOLD, 3)
    cv.text_centered(words, WHITE, box=(w, h))
    return cv


def item_plate(w, h, fill, edge):
    """An item button's plate: the item's picture stands on it, so it carries no label."""
    return panel(w, h, fill, edge, 4)


def special(name):
    w, h = SIZES.get(name) or base.SIZES.get(name, (64, 64))
    # Shared frames these screens lay over their content or stand their items on.
    if name == "pb_popup_box_mask":
        return caption(hollow(w, h, EDGE, 14), "MARKET", GOLD, 3, 30, 24)
    if name == "viewBg":
        return qxart.Canvas(w, h, (0, 0, 0, 150))  # the dimmed screen behind a pop-up
    if name == "pb_btn_0_s":
        return panel(w, h, (200, 150, 60, 255), GOLD, 4)
    if name == "archive_btn_dis":
        return panel(w, h, (110, 110, 110, 255), (70, 70, 70, 255), 4)
    if name == "pb_close":
        cv = qxart.Canvas(w, h)
        cv.disc(w / 2.0, h / 2.0, w / 2.0 - 1, (120, 30, 30, 255)).disc(w / 2.0, h / 2.0, w / 2.0 - 4, (210, 60, 50, 255))
        cv.line(w * 0.3, h * 0.3, w * 0.7, h * 0.7, WHITE, 5).line(w * 0.7, h * 0.3, w * 0.3, h * 0.7, WHITE, 5)
        return cv
    if name == "pb_proBg":
        return item_plate(w, h, (40, 40, 48, 235), (90, 90, 100, 255))
    if name.startswith("pb_proBg_") and name[-1].isdigit():
        colour = GRADE_COLOURS[int(name[-1])]
        return item_plate(w, h, qxart.darker(colour, 0.45)[:3] + (240,), colour)
    if name == "pb_proBg_s":
        return hollow(w, h, GOLD, 5)  # the selection outline over an item
    if name == "pb_proBg_mask":
        return qxart.Canvas(w, h).disc(w / 2.0, h / 2.0, w / 2.0 - 2, WHITE)
    if name == "smith_enhanceBg":
        return smith_background(w, h, (70, 55, 45, 245), "ENHANCE")
    if name == "smith_composeBg":
        return smith_background(w, h, (45, 55, 80, 245), "COMPOSE")
    if name == "smith_sell_bg":
        return smith_background(w, h, (45, 75, 50, 245), "SELL")
    if name in ("smith_showBtn0_s", "smith_showBtn1_s"):
        return panel(w, h, (110, 80, 40, 255), GOLD, 4)
    if name.startswith("smith_enhance_effect"):
        return hammer(w, h, int(name[-1]))
    if name == "shop_mask":
        return caption(hollow(w, h, EDGE, 12), "SHOP", GOLD, 3, 24, 20)
    if name == "shop_typeBtn":
        return panel(w, h, (70, 60, 50, 255), (140, 110, 70, 255), 3)
    if name == "shop_typeBtn_selected":
        return hollow(w, h, GOLD, 5)
    if name == "shop_unit_free_video":
        cv = panel(w, h, (40, 70, 110, 245), GOLD, 4)
        cv.polygon([(40, 30), (40, 90), (90, 60)], WHITE)
        return cv
    if name == "shop_raffle_hero_bg":
        return board(w, h, (170, 70, 60, 255), "HEROES")
    if name == "shop_raffle_pro_bg":
        return board(w, h, (60, 110, 170, 255), "ITEMS")
    if name == "shop_raffle_hero_wenhao":
        cv = qxart.Canvas(w, h)
        cv.disc(w / 2.0, h / 2.0, w / 2.0 - 2, (200, 80, 60, 255))
        cv.text_centered("?", WHITE, scale=6, box=(w, h))
        return cv
    if name == "shop_raffle_pro_box" or name.startswith("raffle_box_"):
        return chest(w, h, int(name.rsplit("_", 1)[1]) if name.startswith("raffle_box_") else 0)
    if name == "changeUnitBg":
        return panel(w, h, (50, 44, 38, 240), EDGE, 4)
    if name == "archive_unit_bg":
        return panel(w, h, (50, 44, 38, 235), EDGE, 3)
    if name == "archive_gather_bg":
        return panel(w, h, (40, 50, 60, 235), (110, 140, 170, 255), 3)
    if name == "archive_list_bg":
        return panel(w, h, (40, 36, 32, 235), EDGE, 3)
    if name == "archive_flag_get":
        return qxart.label_tile(name, w, h, "GOT IT", (80, 200, 90, 255), shape="round")
    if name == "archive_unit_flag":
        return qxart.label_tile(name, w, h, "HONOR", GOLD, shape="disc")
    if name == "archive_mer":
        cv = panel(w, h, (60, 50, 30, 240), GOLD, 2)
        cv.text(8, 12, "HON", GOLD, 2)
        return cv
    grades = {"archive_zhongpin": ("GRADE 1", 1), "archive_shangpin": ("GRADE 2", 2),
              "archive_xianpin": ("GRADE 3", 3)}
    if name in grades:
        text, g = grades[name]
        colour = [(150, 150, 150, 255), (70, 180, 80, 255), (60, 120, 220, 255), (160, 80, 200, 255)][g]
        return qxart.label_tile(name, w, h, text, colour, shape="hexagon")
    if name in HELP_WORDS:
        return callout(name, HELP_WORDS[name])
    return None


def write_groups(default_folder):
    qxart.redraw_groups(os.path.join(default_folder, "image"), base.GROUPS, REDRAWN_GROUPS, special,
                        dict(base.SIZES, **SIZES), base.LABELS, base.SHEET_WIDTH)


def write_particles(default_folder):
    folder = os.path.join(default_folder, "particle")
    qxart.write_particle(folder, "shop-reroll", False, duration=0.8, maxParticles=60, speed=120.0,
                         startColorRed=1.0, startColorGreen=0.9, startColorBlue=0.4)
    qxart.write_particle(folder, "equipment-upgrade", False, duration=1.0, maxParticles=50, angleVariance=40.0,
                         startColorRed=0.4, startColorGreen=0.9, startColorBlue=1.0)
    qxart.write_particle(folder, "composeEffect", True, maxParticles=40, speed=20.0, startParticleSize=24.0,
                         startColorRed=1.0, startColorGreen=1.0, startColorBlue=1.0)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: gen_market_art.py <staged default folder>\n")
        return 2
    write_groups(sys.argv[1])
    write_particles(sys.argv[1])
    with open(os.path.join(sys.argv[1], ".market_art"), "w") as f:
        f.write("done\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
