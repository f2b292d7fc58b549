#!/usr/bin/env python3
"""Writes the placeholder art of the city screens and stories into a staged `default` folder.

- image/storyDialogBg.png (840 x 230): the story dialogue's box, a dark panel with a gold frame
  and a lighter text area where the lines are typed;
- image/story/<name>: one picture per "screenshot" value of data/DialogText.plist, a framed
  scene labelled with its name;
- image/city/<city>_bg.png: each city's wide picture (sky, hills, walls, the street the walkers
  use) with the city's name; image/city/btn_<tag>.png: the city buttons, one house shape and
  colour per button tag with its function written on the sign; image/city/role_*.png and
  banner.png: the tap targets and the waving banner of the city layouts;
- image/hl_operate_0.png (1920 x 486) and image/hl_operate_1.png (960 x 972): the help book's
  two operation pages; star.png: the help book's rating star;
- animation/flyShadow.png: the walkers' shadow (kept when the unit art already made it).

- the sheets of sheet groups 6 (leaderboard), 7 (city), 15 (challenge box), 21 (help book) and
  30 (enemy portraits), written again after tools/gen_placeholder_art.py with the same frames
  drawn for what they are: panels and hollow masks, an opaque preview stencil, a cross flag,
  arrows, a speech bubble, pigeons with their wings up, level and down, plates, tabs, page dots,
  a head silhouette, and each tower and enemy portrait as a figure of its own colour and number.

Usage: gen_city_art.py <staged default folder>
"""
import math
import os
import plistlib
import sys

import gen_placeholder_art as base
import qxart

GOLD = (196, 160, 84, 255)
DARK = (40, 30, 24, 235)


def story_box():
    cv = qxart.Canvas(840, 230, GOLD)
    cv.rect(6, 6, 828, 218, DARK)
    cv.rect(22, 18, 796, 190, (64, 50, 40, 235))
    cv.frame(22, 18, 796, 190, (120, 96, 60, 255), 2)
    return cv


def story_pictures(default):
    """The pictures the stories name, each a framed landscape with its name written on it."""
    path = os.path.join(default, "data", "DialogText.plist")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        stories = plistlib.load(f)
    names = []
    for story in stories:
        for talk in story.get("talks", []):
            name = talk.get("screenshot", "")
            if name and name not in names:
                names.append(name)
    folder = os.path.join(default, "image", "story")
    os.makedirs(folder, exist_ok=True)
    for i, name in enumerate(names):
        sky = qxart.hue(i, max(len(names), 1), sat=0.35, val=0.95)
        cv = qxart.Canvas(640, 300, GOLD)
        cv.rect(6, 6, 628, 288, sky)
        cv.polygon([(6, 240), (180, 90), (330, 220), (470, 110), (634, 250), (634, 294), (6, 294)],
                   qxart.darker(sky, 0.55))
        cv.disc(540, 70, 30, (250, 230, 150, 255))
        cv.text_centered(os.path.splitext(name)[0].upper(), (20, 20, 20, 255), scale=4, box=(640, 300))
        cv.save(os.path.join(folder, name))
    return names


# City pictures: file prefix, width, sky and ground colours, name on the sky.
CITIES = [
    ("ls", 1800, (150, 196, 230, 255), (96, 140, 70, 255), "LIANGSHAN"),
    ("dmf", 1600, (220, 200, 160, 255), (150, 120, 80, 255), "DAMINGFU"),
    ("xy", 1650, (170, 180, 210, 255), (110, 110, 90, 255), "XIANGYANGCHENG"),
]

# City button tag -> the house's shape.
BUTTONS = {0: "round", 1: "rect", 2: "rect", 3: "hexagon", 4: "rect", 5: "round", 6: "hexagon", 7: "rect",
           8: "rect", 9: "rect", 10: "round"}


def city_picture(width, sky, ground, name):
    h = 640
    cv = qxart.Canvas(width, h, sky)
    hills = qxart.darker(ground, 0.8)
    pts = [(0, 330)]
    for x in range(0, width + 200, 200):
        pts.append((x + 100, 240 if (x // 200) % 2 else 300))
        pts.append((x + 200, 330))
    pts += [(width, h), (0, h)]
    cv.polygon(pts, hills)
    cv.rect(0, 330, width, 310, ground)
    # The wall behind the houses and the street the walkers use (the lowest 160 rows).
    wall = (150, 130, 110, 255)
    cv.rect(0, 300, width, 40, wall)
    for x in range(0, width, 60):
        cv.rect(x, 288, 34, 14, wall)
    cv.rect(0, h - 160, width, 160, (188, 160, 112, 255))
    cv.rect(0, h - 162, width, 4, (120, 96, 60, 255))
    for x in range(0, width, 300):
        cv.text_centered("STREET", (140, 110, 70, 255), scale=3, cx=x + 150, cy=h - 20)
    cv.text_centered(name, (255, 255, 255, 255), scale=6, cx=width / 2.0, cy=60)
    return cv


def city_button(tag, shape, w=170, h=140):
    """A house: a coloured body of the tag's shape with a roof marked with the tag."""
    colour = qxart.hue(tag, len(BUTTONS), sat=0.55, val=0.85)
    cv = qxart.Canvas(w, h)
    roof = qxart.darker(colour, 0.5)
    cv.polygon([(0, 46), (w / 2.0, 0), (w, 46)], roof)
    body = qxart.label_tile("btn_%d" % tag, w - 20, h - 46, label="", colour=colour, shape=shape)
    cv.blit(body, 10, 46)
    cv.rect(w / 2.0 - 16, h - 40, 32, 40, qxart.darker(colour, 0.35))
    # The function is the button's title; the roof says the tag.
    cv.text_centered("T%d" % tag, qxart.text_colour_on(roof), scale=2, cx=w / 2.0, cy=30)
    return cv


def tap_targets(folder):
    anvil = qxart.Canvas(90, 70)
    anvil.polygon([(0, 10), (90, 10), (70, 34), (20, 34)], (90, 90, 100, 255)).rect(30, 34, 30, 36, (70, 70, 80, 255))
    anvil.text_centered("IRON", (255, 255, 255, 255), scale=2, cx=45, cy=20)
    anvil.save(os.path.join(folder, "role_tj.png"))
    qxart.label_tile("role_xk", 70, 100, label="XK", colour=(200, 90, 60, 255), shape="diamond").save(
        os.path.join(folder, "role_xk.png"))
    drum = qxart.Canvas(90, 80)
    drum.ellipse(45, 40, 44, 38, (150, 40, 30, 255)).ellipse(45, 30, 38, 20, (230, 200, 150, 255))
    drum.text_centered("DRUM", (60, 20, 10, 255), scale=2, cx=45, cy=62)
    drum.save(os.path.join(folder, "role_jigu.png"))
    banner = qxart.Canvas(60, 120)
    banner.rect(0, 0, 6, 120, (90, 60, 30, 255)).polygon([(6, 4), (60, 20), (6, 40)], (200, 40, 40, 255))
    banner.save(os.path.join(folder, "banner.png"))


def write_city(default):
    folder = os.path.join(default, "image", "city")
    os.makedirs(folder, exist_ok=True)
    for prefix, width, sky, ground, name in CITIES:
        city_picture(width, sky, ground, name).save(os.path.join(folder, prefix + "_bg.png"))
    for tag, shape in BUTTONS.items():
        city_button(tag, shape).save(os.path.join(folder, "btn_%d.png" % tag))
    tap_targets(folder)


def write_help(default):
    image = os.path.join(default, "image")
    for i, (w, h) in enumerate([(1920, 486), (960, 972)]):
        cv = qxart.Canvas(w, h, (40, 50, 70, 255))
        cv.frame(0, 0, w, h, (200, 170, 90, 255), 8)
        for k in range(3):
            x = 80 + k * (w - 160) // 3
            cv.rect(x, h // 4, (w - 160) // 3 - 40, h // 2, qxart.hue(k + 3 * i, 6, sat=0.5, val=0.8))
            cv.text_centered("STEP %d" % (k + 1), (20, 20, 20, 255), scale=4,
                             cx=x + ((w - 160) // 3 - 40) / 2.0, cy=h / 2.0)
        cv.text_centered("HOW TO PLAY %d" % (i + 1), (255, 230, 160, 255), scale=5, cx=w / 2.0, cy=50)
        cv.save(os.path.join(image, "hl_operate_%d.png" % i))
    star = qxart.Canvas(30, 30)
    pts = []
    for k in range(10):
        r = 14 if k % 2 == 0 else 6
        a = math.pi / 2 + k * math.pi / 5
        pts.append((15 + r * math.cos(a), 15 - r * math.sin(a)))
    star.polygon(pts, (255, 210, 40, 255))
    star.save(os.path.join(default, "star.png"))


def write_shadow(default):
    path = os.path.join(default, "animation", "flyShadow.png")
    if os.path.exists(path):
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    qxart.Canvas(56, 18).ellipse(28, 9, 27, 8, (0, 0, 0, 110)).save(path)


PARCHMENT = (214, 196, 150, 255)


def bubble(w, h):
    """A speech bubble whose tail sits 14 % from its left edge, at the bottom."""
    cv = qxart.Canvas(w, h)
    edge = (120, 80, 40, 255)
    cv.rect(0, 0, w, h - 18, edge).rect(3, 3, w - 6, h - 24, (255, 250, 235, 255))
    tail = 0.144 * w
    cv.polygon([(tail - 10, h - 20), (tail + 14, h - 20), (tail, h)], edge)
    cv.polygon([(tail - 6, h - 22), (tail + 10, h - 22), (tail, h - 5)], (255, 250, 235, 255))
    return cv


def pigeon(w, h, wing):
    """A grey bird flying right, its wing up (0), level (1) or down (2)."""
    cv = qxart.Canvas(w, h)
    body = (200, 200, 205, 255)
    cv.ellipse(w * 0.45, h * 0.55, w * 0.32, h * 0.18, body)
    cv.disc(w * 0.8, h * 0.45, h * 0.16, body)
    cv.pixel(int(w * 0.84), int(h * 0.42), (20, 20, 20, 255))
    tip = {0: 0, 1: h * 0.5, 2: h}[wing]
    cv.polygon([(w * 0.3, h * 0.5), (w * 0.6, h * 0.5), (w * 0.4, tip)], (150, 150, 160, 255))
    return cv


def group_frame(name):
    """The frames of groups 6, 7 and 15 drawn for what they are; others keep the shared tiles."""
    w, h = base.SIZES.get(name, (64, 64))
    if name == "ym_bg":
        return qxart.Canvas(390, 228, (120, 90, 60, 255)).rect(6, 6, 378, 216, PARCHMENT)
    if name == "ym_mask":
        return qxart.Canvas(390, 228).frame(0, 0, 390, 228, (90, 60, 30, 255), 8)
    if name == "ym_map_stencil":
        return qxart.Canvas(300, 200, (255, 255, 255, 255))
    if name == "ym_crossFlag":
        cv = qxart.Canvas(140, 140)
        return cv.line(14, 14, 126, 126, (200, 30, 30, 230), 14).line(126, 14, 14, 126, (200, 30, 30, 230), 14)
    if name == "ym_box":
        cv = qxart.Canvas(64, 56, (120, 70, 20, 255)).rect(4, 20, 56, 32, (190, 130, 50, 255))
        return cv.rect(0, 16, 64, 6, (90, 50, 10, 255)).rect(28, 24, 8, 10, (250, 210, 60, 255))
    if name == "ym_arrowFlag":
        return qxart.Canvas(64, 96).polygon([(4, 4), (60, 48), (4, 92)], (250, 220, 120, 255))
    if name == "city_dialogBg":
        return bubble(300, 115)
    if name.startswith("pigeon"):
        return pigeon(w, 26, int(name[-1]))
    if name == "city_titleBg":
        return qxart.label_tile(name, w, h, "", (40, 30, 20, 255), shape="round")
    if name == "lb_userhead_default":
        cv = qxart.Canvas(56, 56, (70, 80, 100, 255))
        return cv.disc(28, 20, 11, (200, 200, 210, 255)).ellipse(28, 52, 20, 16, (200, 200, 210, 255))
    if name in ("lb_bg", "lb_cell_bg"):
        fill = (50, 40, 34, 235) if name == "lb_bg" else (90, 70, 50, 230)
        return qxart.Canvas(w, h, (170, 130, 70, 255)).rect(4, 4, w - 8, h - 8, fill)
    if name in ("lb_tab", "lb_tab_s", "lb_login"):
        colour = {"lb_tab": (160, 90, 50, 255), "lb_tab_s": (90, 60, 40, 255), "lb_login": (240, 190, 70, 255)}[name]
        return qxart.label_tile(name, w, h, "", colour, shape="round")
    if name == "lb_rank_flag":
        return qxart.Canvas(52, 52).polygon([(6, 0), (46, 0), (46, 52), (26, 38), (6, 52)], (200, 50, 50, 255))
    if name == "hl_elementBg":
        return qxart.Canvas(300, 450, (120, 90, 50, 255)).rect(5, 5, 290, 440, (52, 44, 38, 240))
    if name in ("hl_typeBtn", "hl_typeBtn_s"):
        colour = (150, 100, 50, 255) if name == "hl_typeBtn" else (80, 60, 40, 255)
        return qxart.label_tile(name, w, h, "", colour, shape="round")
    if name in ("hl_pageBg", "hl_pageSel"):
        colour = (120, 110, 100, 255) if name == "hl_pageBg" else (250, 210, 60, 255)
        return qxart.Canvas(w, h).disc(w / 2.0, h / 2.0, w / 2.0 - 1, colour)
    if name.startswith("tower_front_") or name.startswith("enemy_front_"):
        i = int(name.rsplit("_", 1)[1])
        tower = name.startswith("tower_front_")
        colour = qxart.hue(i, 9 if tower else 17, sat=0.6, val=0.85)
        cv = qxart.Canvas(w, h)
        if tower:
            cv.rect(w * 0.2, h * 0.3, w * 0.6, h * 0.7, colour).polygon(
                [(w * 0.1, h * 0.32), (w * 0.5, h * 0.05), (w * 0.9, h * 0.32)], qxart.darker(colour))
        else:
            cv.disc(w / 2.0, h * 0.22, w * 0.18, (235, 200, 160, 255)).polygon(
                [(w * 0.2, h), (w * 0.32, h * 0.4), (w * 0.68, h * 0.4), (w * 0.8, h)], colour)
        cv.text_centered(("T%d" if tower else "E%d") % i, qxart.text_colour_on(colour), scale=3,
                         cx=w / 2.0, cy=h * 0.72)
        return cv
    return qxart.label_tile(name, w, h, base.LABELS.get(name))


def write_groups(default):
    folder = os.path.join(default, "image")
    for group in (6, 7, 15, 21, 30):
        sheets, names = base.GROUPS[group]
        qxart.write_group(folder, sheets, names, group_frame, base.SHEET_WIDTH)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    image = os.path.join(default, "image")
    os.makedirs(image, exist_ok=True)
    story_box().save(os.path.join(image, "storyDialogBg.png"))
    story_pictures(default)
    write_city(default)
    write_help(default)
    write_shadow(default)
    write_groups(default)
    with open(os.path.join(default, ".city_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
