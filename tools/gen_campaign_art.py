#!/usr/bin/env python3
"""Writes the placeholder art of the campaign screens into a staged `default` folder: the
launch splash, the main menu and credits pictures, the world map with its clouds and bottom
bar, the chapter maps and roads of the battle selection, the battle info panel and the shared
pop-up box, the intro storyboard pages, the language panel and the screens' finite particles.
Every picture carries its name in the pixel font and a colour of its own, so a screenshot shows
what is where.

Usage: gen_campaign_art.py <staged default folder>
"""
import json
import os
import sys

import qxart

CHAPTERS = 11


def save(cv, default, rel):
    cv.save(os.path.join(default, rel))


def save_jpeg(cv, default, rel):
    path = os.path.join(default, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(qxart.canvas_jpeg(cv))


def gradient(w, h, top, bottom):
    cv = qxart.Canvas(w, h)
    for y in range(h):
        t = y / float(max(1, h - 1))
        cv.hline(0, w, y, tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    return cv


def panel(name, w, h, colour, label=None, edge=6):
    """A framed panel in `colour` with its label near the lower-left corner."""
    cv = qxart.Canvas(w, h, qxart.darker(colour, 0.45))
    cv.rect(edge, edge, w - 2 * edge, h - 2 * edge, colour)
    text = label or qxart.short_label(name, 24)
    cv.text(edge + 8, h - edge - 8 - 7 * 2, text, qxart.text_colour_on(colour), 2)
    return cv


def big_title(cv, text, cy, colour, scale=8):
    """Text on the 8-pixel grid, so it survives the flat-block JPEG encoder."""
    tw, th = qxart.text_size(text, scale)
    x = (cv.w - tw) // 2 // 8 * 8
    cv.text(x, cy // 8 * 8, text, colour, scale)


# ---- full-screen pictures -------------------------------------------------------------------

def write_backgrounds(default):
    splash = gradient(960, 640, (30, 20, 60), (140, 60, 40))
    big_title(splash, "QUORMARKINTH", 240, (255, 220, 120, 255))
    big_title(splash, "SPLASH", 360, (255, 255, 255, 255), 8)
    save_jpeg(splash, default, "image/splash.jpg")

    menu = gradient(960, 640, (90, 150, 210), (200, 230, 170))
    menu.rect(0, 520, 960, 120, (90, 140, 70, 255))
    big_title(menu, "MAIN MENU", 40, (40, 60, 90, 255), 8)
    save_jpeg(menu, default, "image/ml_bg.jpg")

    credits = gradient(960, 640, (60, 40, 30), (120, 90, 60))
    big_title(credits, "CREDITS", 280, (250, 230, 190, 255), 8)
    big_title(credits, "ABOUT2", 400, (200, 180, 150, 255), 8)
    save_jpeg(credits, default, "image/about2.jpg")

    # The credit pictures shown in simplified Chinese, in the order the screen cycles them.
    for i, n in enumerate([7, 10, 11, 3, 5, 0, 6, 8, 1, 4]):
        colour = qxart.hue(i, 10, 0.55, 0.85)
        cv = panel("about%d" % n, 420, 240, colour, "CREDIT ABOUT%d" % n)
        cv.text_centered("ABOUT%d" % n, qxart.text_colour_on(colour), 5)
        save(cv, default, "image/about%d.png" % n)


# ---- world map --------------------------------------------------------------------------------

def write_world_map(default, config):
    w, h = 3272, 640
    cv = qxart.Canvas(w, h, (70, 110, 160, 255))
    levels = config["level"]
    xs = [point(e["position"])[0] for e in levels]
    edges = [0] + [(a + b) / 2.0 for a, b in zip(xs, xs[1:])] + [w]
    for i in range(len(levels)):
        c = qxart.hue(i, len(levels), 0.35, 0.75)
        cv.rect(edges[i], 60, edges[i + 1] - edges[i], h - 120, c)
        cv.text(edges[i] + 10, 70, "REGION %d" % i, qxart.darker(c, 0.5), 2)
    cv.text(20, 20, "WORLD MAP QX_MAPSELECT_LAYER", (230, 240, 255, 255), 3)
    # Trails under the road bars, so the chapters read as one route.
    for a, b in zip(levels, levels[1:]):
        (x0, y0), (x1, y1) = point(a["position"]), point(b["position"])
        cv.line(x0, h - y0, x1, h - y1, (120, 90, 50, 255), 6)
    save(cv, default, "image/worldmap.png")

    bar = qxart.Canvas(900, 64, (40, 30, 20, 230))
    bar.frame(0, 0, 900, 64, (200, 160, 80, 255), 3)
    for x, text in ((20, "HEROES"), (240, "FORCE"), (460, "HONOR"), (680, "CITIES")):
        bar.text(x, 24, text, (230, 210, 160, 255), 2)
    save(bar, default, "image/mapselect_bottom.png")

    for k in range(3):
        cv = qxart.Canvas(300, 150)
        colour = (255, 255, 255, 200)
        for cx, cy, r in ((80, 90, 50), (150, 70, 65), (220, 95, 48), (150, 105, 45)):
            cv.disc(cx + 10 * k, cy, r, colour)
        cv.text_centered("CLOUD%d" % k, (110, 130, 160, 255), 3)
        save(cv, default, "image/mapcloudimg%d.png" % k)


def point(text):
    x, y = text.strip("{}").split(",")
    return float(x), float(y)


# ---- battle selection -------------------------------------------------------------------------

def write_battle_select(default, battles):
    for tag in range(CHAPTERS):
        entry = battles[str(tag)]
        prefix = entry["prefix"]
        colour = qxart.hue(tag, CHAPTERS, 0.4, 0.8)
        cv = panel(prefix + "Battle", 600, 540, colour, "CHAPTER %d MAP %sBATTLE" % (tag, prefix.upper()))
        save(cv, default, "image/battle_select/%sBattle.png" % prefix)
        flags = [point(p) for p in entry["position"]]
        for i, road in enumerate(entry["road"]):
            (x0, y0), (x1, y1) = flags[i], flags[i + 1]
            rw, rh = int(abs(x1 - x0)) + 24, int(abs(y1 - y0)) + 24
            road_cv = qxart.Canvas(rw, rh)
            # Picture rows run top-down, map y bottom-up.
            ax, bx = (12, rw - 12) if x1 >= x0 else (rw - 12, 12)
            ay, by = (rh - 12, 12) if y1 >= y0 else (12, rh - 12)
            road_cv.line(ax, ay, bx, by, (150, 100, 40, 255), 10)
            road_cv.text_centered("R%d" % i, (255, 255, 255, 255), 2)
            save(road_cv, default, "image/battle_select/%s_road%d.png" % (prefix, i))


# ---- panels and pages -------------------------------------------------------------------------

def write_panels(default):
    save(panel("popbox_bg", 960, 600, (120, 90, 60, 240), "POPBOX BG DIFFICULTY CHALLENGE"), default,
         "image/popbox_bg.png")
    save(panel("battle_info_bg", 390, 560, (70, 60, 90, 240), "BATTLE INFO"), default, "image/battle_info_bg.png")
    save(panel("language_panel", 560, 380, (50, 70, 90, 240), "LANGUAGE PANEL"), default,
         "image/language_panel.png")
    button = qxart.label_tile("lang_btn_bg", 220, 64, "", colour=(90, 130, 170, 255), shape="round")
    save(button, default, "image/lang_btn_bg.png")
    for i in range(7):
        colour = qxart.hue(i, 7, 0.45, 0.6)
        page = gradient(960, 640, colour[:3], qxart.darker(colour, 0.5)[:3])
        big_title(page, "STORYBOARD %d" % i, 64, (255, 240, 200, 255), 8)
        save_jpeg(page, default, "image/start_animation_%d.jpg" % i)
        emblem = qxart.label_tile("start_emblem_%d" % i, 220, 220, "PAGE %d" % i,
                                  colour=qxart.hue(i + 3, 7, 0.7, 0.95), shape=qxart.SHAPES[i % len(qxart.SHAPES)])
        save(emblem, default, "image/start_animation_emblem_%d.png" % i)


# ---- particles ----------------------------------------------------------------------------------

def write_particles(default):
    folder = os.path.join(default, "particle")
    qxart.write_particle(folder, "chapter-unlock", False, maxParticles=60, speed=140.0, startParticleSize=20.0)
    qxart.write_particle(folder, "chapter-chest-open", False, duration=1.0, angleVariance=30.0, speed=90.0)
    qxart.write_particle(folder, "flag-drop-1", False, angle=0.0, angleVariance=20.0, speed=120.0)
    qxart.write_particle(folder, "flag-drop-2", False, angle=180.0, angleVariance=20.0, speed=120.0)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    with open(os.path.join(default, "ui_config", "battle.json"), encoding="utf-8") as f:
        battles = json.load(f)
    import plistlib
    with open(os.path.join(default, "ui_config", "mapConfig.plist"), "rb") as f:
        config = plistlib.load(f)
    write_backgrounds(default)
    write_world_map(default, config)
    write_battle_select(default, battles)
    write_panels(default)
    write_particles(default)
    with open(os.path.join(default, ".campaign_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
